/*
 * Produces a whole index file image in memory. layOut copies the header and then handles each tag
 * in turn. It either takes a new header page from Pages or keeps the block the tag already names.
 * It then appends the tag's tree through appendTree, records the tag's block count, and places its
 * header page and, for a fresh file, its tag table entry. Pages hands out blocks in rising order
 * past the file header and pads the array with zeros as pages land.
 */
#include "data/MdxBuilder.h"

#include "data/MdxFile.h"

#include <QDate>
#include <QtEndian>

#include <algorithm>

namespace data {

namespace {

void putDate(QByteArray& header, int at, QDate date)
{
    // A null date stands for today. The year is stored as its offset from 1900 in one byte.
    if (!date.isValid())
        date = QDate::currentDate();
    header[at] = char(date.year() - 1900);
    header[at + 1] = char(date.month());
    header[at + 2] = char(date.day());
}

// Splits `count` items into as few groups of at most `most` as will do,
// their sizes differing by one at most.
std::vector<size_t> shares(size_t count, size_t most)
{
    // For 10 items at most 4 each: 3 groups of 3, the first raised to 4, giving 4, 3, 3. No items
    // still give one empty group.
    const size_t groups = std::max<size_t>(1, (count + most - 1) / most);
    std::vector<size_t> out(groups, count / groups);
    for (size_t i = 0; i < count % groups; ++i)
        ++out[i];
    return out;
}

} // namespace

// The pages of the file being laid out: each new page takes the first
// blocks past the header that no page holds yet and no reserved page will.
class MdxBuilder::Pages {
public:
    Pages(QByteArray& file, int pageSize)
        : file_(file),
          blocks_(quint32(pageSize / MdxFile::kBlock)),
          pageSize_(pageSize)
    {
    }

    void reserve(quint32 block) { reserved_.push_back(block); }
    int pageSize() const { return pageSize_; }

    quint32 take()
    {
        // This repeats until no reserved page overlaps, since stepping past one reserved page can
        // land on another.
        for (bool moved = true; moved;) {
            moved = false;
            for (quint32 r : reserved_) {
                if (next_ < r + blocks_ && r < next_ + blocks_) {
                    next_ = r + blocks_;
                    moved = true;
                }
            }
        }
        const quint32 block = next_;
        next_ += blocks_;
        return block;
    }

    void put(quint32 block, const QByteArray& page)
    {
        const qsizetype at = qsizetype(block) * MdxFile::kBlock;
        // A page placed past the current end pads the gap with zeros.
        if (file_.size() < at + page.size())
            file_.append(QByteArray(at + page.size() - file_.size(), '\0'));
        file_.replace(at, page.size(), page);
    }

    quint32 end() const { return quint32(file_.size() / MdxFile::kBlock); }

private:
    QByteArray& file_;
    quint32 blocks_;
    int pageSize_;
    quint32 next_ = MdxFile::kHeaderSize / MdxFile::kBlock;
    std::vector<quint32> reserved_;
};

QByteArray MdxBuilder::freshHeader(const QString& tableName, quint8 languageDriver, QDate created)
{
    QByteArray header(MdxFile::kHeaderSize, '\0');
    header[0] = 2; // dBase IV
    putDate(header, 1, created);
    const QByteArray name = tableName.toLatin1().left(15);
    header.replace(4, name.size(), name);
    qToLittleEndian<quint16>(2, header.data() + 20);    // blocks to a page
    qToLittleEndian<quint16>(1024, header.data() + 22); // bytes to a page
    header[24] = 1;                                     // a production index
    header[25] = 48;                                    // tag table entries
    header[26] = 32;                                    // bytes of one entry
    header[31] = char(languageDriver);
    header[529] = 1;
    return header;
}

QByteArray MdxBuilder::build(QByteArray header, std::vector<Content> tags, int pageSize, QDate updated)
{
    return layOut(std::move(header), std::move(tags), pageSize, false, updated);
}

QByteArray MdxBuilder::rebuild(QByteArray header, std::vector<Content> tags, int pageSize)
{
    return layOut(std::move(header), std::move(tags), pageSize, true, {});
}

QByteArray MdxBuilder::layOut(QByteArray header, std::vector<Content> tags, int pageSize, bool keepHeaderPages,
                              QDate updated)
{
    QByteArray file = header;
    Pages pages(file, pageSize);
    if (keepHeaderPages) {
        for (const Content& c : tags)
            pages.reserve(c.tag.headerBlock);
    } else {
        // Only a fresh layout writes the tag count; a rebuild keeps the header's count and tag
        // table as they are.
        qToLittleEndian<quint16>(quint16(tags.size()), file.data() + 28);
    }
    for (size_t slot = 0; slot < tags.size(); ++slot) {
        MdxTag& tag = tags[slot].tag;
        if (!keepHeaderPages)
            tag.headerBlock = pages.take();
        const quint32 before = pages.end();
        tag.root = appendTree(pages, tag, std::move(tags[slot].entries));
        // Counts the blocks from the lower of the tag's header page and the start of its tree up
        // to the current end.
        tag.setBlocks(pages.end() - std::min(before, tag.headerBlock));
        pages.put(tag.headerBlock, tag.headerPage());
        if (!keepHeaderPages) {
            const QByteArray entry = tag.tableEntry();
            file.replace(MdxFile::kTagTable + qsizetype(slot) * entry.size(), entry.size(), entry);
        }
    }
    // The block count at offset 32 is where the next page would go, the value
    // MdxFile::allocatePage starts from.
    qToLittleEndian<quint32>(pages.end(), file.data() + 32);
    qToLittleEndian<quint32>(0, file.data() + 36); // no free pages
    qToLittleEndian<quint32>(0, file.data() + 40);
    putDate(file, 44, updated);
    return file;
}

// Appends the pages of one tree, leaves first; returns its root.
quint32 MdxBuilder::appendTree(Pages& pages, const MdxTag& tag, std::vector<MdxEntry> entries)
{
    bool leaves = true;
    for (;;) {
        std::vector<MdxEntry> above;
        size_t at = 0;
        for (size_t share : shares(entries.size(), size_t(tag.maxKeys))) {
            MdxNode node;
            node.block = pages.take();
            node.leaf = leaves;
            node.entries.assign(std::make_move_iterator(entries.begin() + qsizetype(at)),
                                std::make_move_iterator(entries.begin() + qsizetype(at + share)));
            at += share;
            pages.put(node.block, node.page(tag, pages.pageSize()));
            // Each page is passed up as its block and its last key. An empty page, the lone leaf
            // of a tag without keys, passes a key of zeros.
            above.push_back(
                {node.block, node.entries.empty() ? QByteArray(tag.keyLength, '\0') : node.entries.back().key});
        }
        // A level of one page is the root. Otherwise that level's pointers become the entries of
        // inner nodes one level up.
        if (above.size() == 1)
            return above.front().pointer;
        entries = std::move(above);
        leaves = false;
    }
}

} // namespace data
