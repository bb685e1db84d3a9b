/*
 * Keeps the tags of one .mdx index in step with a table's records: it opens and checks the file,
 * finds record numbers by key, by key range or in tag order, posts one record's change into the
 * tags whose key changed, and checks or rebuilds tags from the records. Each operation that
 * touches the file opens its own MdxFile and rereads the tag headers through readTags, so tags()
 * reflects the file as last read. Look-ups and writes pass the kept cache; open, check and
 * agreesWith read without it. Tags number records from 1 and callers from 0, so the look-ups
 * subtract one and recordChanged adds one. A tag that misfits is skipped by keysOf, check and
 * agreesWith, and makes writeRefusal non-empty, which stops every write.
 */
#include "data/MdxIndex.h"

#include "data/DbfFile.h"
#include "data/MdxBuilder.h"
#include "data/MdxErrors.h"
#include "data/MdxFile.h"
#include "data/MdxKey.h"
#include "data/MdxTag.h"
#include "data/MdxTree.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace data {

namespace {

// dBase IV's pages, and the tags its file header has room for.
constexpr int kPageSize = 1024;
// create refuses more tags than this.
constexpr size_t kMaxTags = 47;

// Index of the first field whose name equals `name`, trimmed and ignoring case, or -1; the field
// names themselves are compared as they stand.
int fieldNamed(const std::vector<DbfField>& fields, const QString& name)
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// misfit treats both numeric key types as one, so a tag stored as 'F' is compared as 'N'.
bool isNumber(char type)
{
    return type == 'N' || type == 'F';
}

std::pair<char, int> keyFor(const DbfField& field)
{
    return MdxKey::typeFor(field);
}

MdxKey keyOf(const MdxTag& tag)
{
    return MdxKey(tag.keyType, tag.keyLength, tag.descending);
}

// Stable, so equal keys keep their input order, which is record order from newTag and keysOf:
// records 3 and 7 with equal keys stay 3 then 7.
std::vector<MdxEntry> sorted(std::vector<MdxEntry> entries, const MdxKey& key)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const MdxEntry& a, const MdxEntry& b) { return key.compare(a.key, b.key) < 0; });
    return entries;
}

} // namespace

struct MdxIndex::Impl {
    std::shared_ptr<FileSystem> fs; // outlives the file the cache keeps
    QString path;
    QString name;
    std::vector<DbfField> fields;
    CodePage codePage = CodePage::windows1250();
    std::vector<Tag> tags;
    // Only the first misfit tag's failure is kept; readTags clears it each time, so a tag another
    // program has fixed stops refusing.
    std::optional<Failure> refusal; // a tag this program cannot keep
    // Left as it was by reads that do not pass `forWrite`.
    bool unwritable = false;        // the file, when last opened to write or to decide
    MdxFile::Cache cache;           // kept by the look-ups, emptied by writes

    std::vector<MdxTag> readTags(const MdxFile& file, bool forWrite = false);
    std::optional<Failure> writeRefusal() const;
    QString misfit(const MdxTag& tag, int field) const;
    // Only meaningful for a tag that fits; for a tag with no field, `field` is -1.
    const DbfField& fieldOf(size_t tag) const { return fields[size_t(tags[tag].field)]; }
    std::vector<std::vector<MdxEntry>> keysOf(const std::vector<MdxTag>& heads, const RecordReader& records) const;
    bool agrees(MdxFile& file, MdxTag& head, const std::vector<MdxEntry>& expected) const;
    bool agreesIntact(MdxFile& file, MdxTag& head, const std::vector<MdxEntry>& expected) const;
    static MdxBuilder::Content newTag(const QString& file, const std::vector<DbfField>& fields,
                                      const QString& fieldName, const std::vector<QByteArray>& records);
};

// Reads the tag headers afresh (another program may have changed them) and
// works out from them what the tags are and whether writes are refused;
// `forWrite` looks at the file's permissions too.
// The list callers hold stays as it is while the tags do.
std::vector<MdxTag> MdxIndex::Impl::readTags(const MdxFile& file, bool forWrite)
{
    std::vector<MdxTag> heads;
    std::vector<Tag> now;
    // Cleared first so the refusal reflects only the headers read now.
    refusal.reset();
    for (int slot = 0; slot < file.tagCount(); ++slot) {
        heads.push_back(MdxTag::read(file, slot));
        const MdxTag& h = heads.back();
        const int field = fieldNamed(fields, h.expression);
        const QString reason = misfit(h, field);
        now.push_back(Tag{h.name, h.expression, h.keyType, h.keyLength, field, h.descending, reason.isEmpty()});
        if (!refusal && !reason.isEmpty())
            refusal = MdxErrors::refusal(name, h.name, h.expression, reason);
    }
    // Only opens and writes ask, so look-ups need not check the file's permissions.
    if (forWrite)
        unwritable = !QFileInfo(path).isWritable();
    // `field` is left out: it follows from the expression, and `fields` does not change after
    // open.
    const auto same = [](const Tag& a, const Tag& b) {
        return a.name == b.name && a.expression == b.expression && a.keyType == b.keyType && a.keyLength == b.keyLength
            && a.descending == b.descending && a.fits == b.fits;
    };
    if (!std::equal(now.begin(), now.end(), tags.begin(), tags.end(), same))
        tags = std::move(now);
    return heads;
}

// Why a tag cannot hold one key of its field per record as this program
// makes them; empty when it does.
std::optional<Failure> MdxIndex::Impl::writeRefusal() const
{
    // A misfit tag's refusal comes first. An unwritable file is refused in the first tag's name,
    // and only when there is a tag, since with none nothing would be written.
    if (refusal || !unwritable || tags.empty())
        return refusal;
    return MdxErrors::refusal(name, tags.front().name, tags.front().expression,
                              QStringLiteral("is in a file that cannot be written"));
}

QString MdxIndex::Impl::misfit(const MdxTag& tag, int field) const
{
    // The checks run in order and the first that applies is the reason given.
    if (field < 0)
        return QStringLiteral("has a key that is more than a field name");
    if (tag.hasFor)
        return QStringLiteral("has a FOR condition");
    if (tag.unique)
        return QStringLiteral("keeps one record of each key only");
    const DbfField& f = fields[size_t(field)];
    if (keyFor(f).first == 0)
        return QStringLiteral("is over field %1 of type %2 and width %3, whose keys this program cannot make")
            .arg(f.name, QChar::fromLatin1(f.type))
            .arg(f.width);
    // A tag of type 'F' and length 12 is compared as ('N', 12) with what keyFor gives for its
    // field; a different type or length is a misfit.
    if (keyFor(f) != std::pair<char, int>(isNumber(tag.keyType) ? 'N' : tag.keyType, tag.keyLength))
        return QStringLiteral("has keys of type %1 and length %2")
            .arg(QChar::fromLatin1(tag.keyType))
            .arg(tag.keyLength);
    return {};
}

// Relies on `heads` and `tags` sharing slot numbers, as readTags has just made them.
std::vector<std::vector<MdxEntry>> MdxIndex::Impl::keysOf(const std::vector<MdxTag>& heads,
                                                          const RecordReader& records) const
{
    std::vector<std::vector<MdxEntry>> keys(heads.size());
    std::vector<MdxKey> makers;
    for (const MdxTag& h : heads)
        makers.push_back(keyOf(h));
    // Counts from 1 to match the record numbers the tags hold; a misfit tag gets an empty list.
    quint32 recno = 0;
    while (const char* record = records()) {
        ++recno;
        for (size_t t = 0; t < heads.size(); ++t) {
            if (tags[t].fits)
                keys[t].push_back({recno, makers[t].fromRecord(fieldOf(t), record)});
        }
    }
    return keys;
}

// True when the tag holds exactly `expected` (one key per record, in record
// order) and in tag order.
bool MdxIndex::Impl::agrees(MdxFile& file, MdxTag& head, const std::vector<MdxEntry>& expected) const
{
    const MdxKey key = keyOf(head);
    // found[i] marks record i+1 as seen.
    std::vector<bool> found(expected.size(), false);
    bool same = true;
    const bool ordered = MdxTree(file, head).check([&](const QByteArray& k, quint32 recno) {
        // With three records, a tree giving 1, 3, 3 fails on the second 3; record 2 also stays
        // unfound, so all_of fails too. check()'s own result covers the order.
        if (recno == 0 || recno > expected.size() || found[recno - 1] || key.compare(k, expected[recno - 1].key) != 0)
            same = false;
        else
            found[recno - 1] = true;
    });
    return ordered && same && std::all_of(found.begin(), found.end(), [](bool f) { return f; });
}

// agrees(), with a tree too damaged to walk counted as disagreeing: a write
// cut short inside a page leaves one, and the records rebuild it whole.
bool MdxIndex::Impl::agreesIntact(MdxFile& file, MdxTag& head, const std::vector<MdxEntry>& expected) const
{
    try {
        return agrees(file, head, expected);
    } catch (const Failure& damage) {
        // Only damage counts as disagreement; any other failure is rethrown.
        if (damage.code() != Failure::Code::Corrupt)
            throw;
        return false;
    }
}

MdxIndex::MdxIndex(std::unique_ptr<Impl> impl) : d(std::move(impl))
{
}

MdxIndex::~MdxIndex() = default;
MdxIndex& MdxIndex::operator=(MdxIndex&&) noexcept = default;

std::unique_ptr<MdxIndex> MdxIndex::open(const QString& path, const std::vector<DbfField>& fields,
                                         std::shared_ptr<FileSystem> fs, bool checkedNext, const CodePage& codePage)
{
    auto impl = std::make_unique<Impl>();
    impl->fs = std::move(fs);
    impl->path = path;
    impl->name = QFileInfo(path).fileName();
    impl->fields = fields;
    impl->codePage = codePage;
    // No cache is passed, and `forWrite` is true so writeRefusal knows the file's permissions from
    // the start.
    MdxFile file(*impl->fs, path, MdxFile::Mode::Read);
    std::vector<MdxTag> heads = impl->readTags(file, true);
    // Unless the caller will check next, each tree is walked with no callback only so that damage
    // throws here, at open.
    if (!checkedNext) {
        for (MdxTag& h : heads)
            MdxTree(file, h).check(nullptr);
    }
    return std::unique_ptr<MdxIndex>(new MdxIndex(std::move(impl)));
}

// A new tag over the field `fieldName`, filled from `records`.
MdxBuilder::Content MdxIndex::Impl::newTag(const QString& file, const std::vector<DbfField>& fields,
                                           const QString& fieldName, const std::vector<QByteArray>& records)
{
    const int field = fieldNamed(fields, fieldName);
    // The tag takes the field's name as both its name and its expression.
    if (field < 0)
        throw MdxErrors::cannotIndex(file, fieldName, QStringLiteral("the table has no such field"));
    const DbfField& f = fields[size_t(field)];
    const auto [type, length] = keyFor(f);
    if (type == 0)
        throw MdxErrors::cannotIndex(file, f.name,
                                     QStringLiteral("a field of type %1 and width %2 cannot be a key")
                                         .arg(QChar::fromLatin1(f.type))
                                         .arg(f.width));
    MdxBuilder::Content content{MdxTag::fresh(f.name, f.name, type, length, kPageSize), {}};
    const MdxKey key = keyOf(content.tag);
    quint32 recno = 0;
    // Records are numbered from 1 in the order given.
    for (const QByteArray& record : records)
        content.entries.push_back({++recno, key.fromRecord(f, record.constData())});
    content.entries = sorted(std::move(content.entries), key);
    return content;
}

void MdxIndex::create(const QString& path, const std::vector<DbfField>& fields, const QStringList& tagFields,
                      const std::vector<QByteArray>& records, FileSystem& fs, quint8 languageDriver, QDate made)
{
    const QFileInfo info(path);
    std::vector<MdxBuilder::Content> tags;
    for (const QString& fieldName : tagFields) {
        tags.push_back(Impl::newTag(info.fileName(), fields, fieldName, records));
        // Each new tag is compared with the earlier ones; names come from the fields, so listing
        // "amount" and "AMOUNT" fails as a duplicate.
        for (size_t i = 0; i + 1 < tags.size(); ++i) {
            if (tags[i].tag.name == tags.back().tag.name)
                throw MdxErrors::cannotIndex(info.fileName(), tags.back().tag.name,
                                             QStringLiteral("it has a tag already"));
        }
    }
    // Checked only once all tags are built; the failure names the last field asked for.
    if (tags.size() > kMaxTags)
        throw MdxErrors::cannotIndex(info.fileName(), tagFields.last(),
                                     QStringLiteral("an index holds %1 tags at most").arg(kMaxTags));
    const QByteArray header = MdxBuilder::freshHeader(info.completeBaseName(), languageDriver, made);
    // save renames a whole new file into place, so an existing index is replaced entirely.
    MdxFile::save(fs, path, MdxBuilder::build(header, std::move(tags), kPageSize, made));
}

const QString& MdxIndex::path() const
{
    return d->path;
}

const std::vector<MdxIndex::Tag>& MdxIndex::tags() const
{
    return d->tags;
}

int MdxIndex::tagForField(const QString& fieldName) const
{
    // Only tags over a field can match; the first match wins.
    for (size_t i = 0; i < d->tags.size(); ++i) {
        const Tag& t = d->tags[i];
        if (t.field >= 0 && t.expression.compare(fieldName.trimmed(), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

std::vector<quint32> MdxIndex::find(int tag, const QVariant& key) const
{
    MdxFile file(*d->fs, d->path, MdxFile::Mode::Read, &d->cache);
    std::vector<MdxTag> heads = d->readTags(file);
    if (tag < 0 || size_t(tag) >= heads.size())
        throw MdxErrors::noSuchTag(d->name, tag);
    const QByteArray wanted = keyOf(heads[size_t(tag)]).fromValue(key, d->codePage);
    // An empty key from fromValue ends the search with no records, without reading the tree.
    if (wanted.isEmpty())
        return {};
    std::vector<quint32> out = MdxTree(file, heads[size_t(tag)]).find(wanted);
    // Tag record 1 becomes the caller's record 0.
    for (quint32& r : out)
        --r;
    return out;
}

std::vector<quint32> MdxIndex::range(int tag, const QByteArray& from, const QByteArray& to) const
{
    MdxFile file(*d->fs, d->path, MdxFile::Mode::Read, &d->cache);
    std::vector<MdxTag> heads = d->readTags(file);
    if (tag < 0 || size_t(tag) >= heads.size())
        throw MdxErrors::noSuchTag(d->name, tag);
    // `from` and `to` are passed to the tree as they stand.
    std::vector<quint32> out = MdxTree(file, heads[size_t(tag)]).range(from, to);
    for (quint32& r : out)
        --r;
    return out;
}

std::vector<quint32> MdxIndex::walk(int tag) const
{
    MdxFile file(*d->fs, d->path, MdxFile::Mode::Read, &d->cache);
    std::vector<MdxTag> heads = d->readTags(file);
    if (tag < 0 || size_t(tag) >= heads.size())
        throw MdxErrors::noSuchTag(d->name, tag);
    std::vector<quint32> out = MdxTree(file, heads[size_t(tag)]).walk();
    for (quint32& r : out)
        --r;
    return out;
}

std::optional<Failure> MdxIndex::writeRefusal() const
{
    return d->writeRefusal();
}

void MdxIndex::requireWritable() const
{
    if (const std::optional<Failure> refusal = d->writeRefusal())
        throw *refusal;
}

// All pages change in memory first; the file header then counts any new
// page before a page is written, and each tree writes its new pages before
// the pages that point to them. A crash on the way leaves a tree whose
// pointers all hold, missing at most this post, which repair() finds.
void MdxIndex::recordChanged(quint32 recno, const char* before, const char* after)
{
    // Checked first against the state already known, before taking the exclusive lock, then again
    // after the headers are reread under it.
    requireWritable();
    MdxFile file(*d->fs, d->path, MdxFile::Mode::Write, &d->cache);
    std::vector<MdxTag> heads = d->readTags(file, true);
    requireWritable();
    std::vector<std::unique_ptr<MdxTree>> trees;
    for (size_t t = 0; t < heads.size(); ++t) {
        const MdxKey key = keyOf(heads[t]);
        // Every tag fits here, since requireWritable has refused otherwise, so each has a field.
        const DbfField& field = d->fieldOf(t);
        const QByteArray now = key.fromRecord(field, after);
        // A null `before` means a new record: nothing is removed and its key is only inserted.
        const QByteArray was = before ? key.fromRecord(field, before) : QByteArray();
        // A tag whose key did not change is left untouched and its tree is never built.
        if (before && key.compare(was, now) == 0)
            continue;
        trees.push_back(std::make_unique<MdxTree>(file, heads[t]));
        if (before)
            trees.back()->remove(was, recno + 1);
        trees.back()->insert(now, recno + 1);
    }
    file.flushHeader();
    // The trees are kept alive until here so each can write its changed pages after the header.
    for (const auto& tree : trees)
        tree->flush();
}

std::vector<bool> MdxIndex::check(const RecordReader& records) const
{
    // No cache is used, so the tags are read straight from the file.
    MdxFile file(*d->fs, d->path, MdxFile::Mode::Read);
    std::vector<MdxTag> heads = d->readTags(file);
    const std::vector<std::vector<MdxEntry>> keys = d->keysOf(heads, records);
    std::vector<bool> agree(heads.size(), false);
    for (size_t t = 0; t < heads.size(); ++t)
        agree[t] = d->tags[t].fits && d->agreesIntact(file, heads[t], keys[t]);
    return agree;
}

bool MdxIndex::repair(const RecordReader& records)
{
    // Refused or unchanged both return false; true means the file was rewritten.
    if (d->writeRefusal())
        return false;
    MdxFile file(*d->fs, d->path, MdxFile::Mode::Write, &d->cache);
    std::vector<MdxTag> heads = d->readTags(file, true);
    if (d->writeRefusal())
        return false;
    std::vector<std::vector<MdxEntry>> keys = d->keysOf(heads, records);
    // A file whose page count misses pages is rebuilt even when every tag agrees; the loop stops
    // at the first tag that disagrees.
    bool good = file.countsEveryPage();
    for (size_t t = 0; t < heads.size() && good; ++t)
        good = d->agreesIntact(file, heads[t], keys[t]);
    if (good)
        return false;
    std::vector<MdxBuilder::Content> contents;
    std::vector<quint32> headerPages;
    // Every tag is rebuilt, not only those that disagree, and each tag's header page is listed so
    // rewrite writes it last.
    for (size_t t = 0; t < heads.size(); ++t) {
        headerPages.push_back(heads[t].headerBlock);
        contents.push_back({heads[t], sorted(std::move(keys[t]), keyOf(heads[t]))});
    }
    file.rewrite(MdxBuilder::rebuild(file.header(), std::move(contents), file.pageSize()), headerPages);
    return true;
}

bool MdxIndex::agreesWith(const RecordReader& records) const
{
    MdxFile file(*d->fs, d->path, MdxFile::Mode::Read);
    std::vector<MdxTag> heads = d->readTags(file);
    const std::vector<std::vector<MdxEntry>> keys = d->keysOf(heads, records);
    // The records are read before the page count is checked.
    if (!file.countsEveryPage())
        return false;
    for (size_t t = 0; t < heads.size(); ++t) {
        // Unlike check(), a damaged tree throws here, and a misfit tag is skipped rather than
        // counted as disagreeing.
        if (d->tags[t].fits && !d->agrees(file, heads[t], keys[t]))
            return false;
    }
    return true;
}

} // namespace data
