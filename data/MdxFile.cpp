#include "data/MdxFile.h"

#include "data/DbfErrors.h"
#include "data/MdxErrors.h"
#include "data/ScopeGuard.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace data {

namespace {

// Longer than the step in which file systems keep a file's time of change
// (a clock tick of the kernel, 4 or 10 ms on Linux).
constexpr qint64 kTimeStepNs = 50'000'000;

// The pages and inner nodes a cache keeps at most (the upper levels of the
// trees), and the leaves, fewer: a search seldom reads a leaf again.
constexpr size_t kCachedPages = 256;
constexpr size_t kCachedLeaves = 16;

// How long an operation waits for another user's lock on the index. Every
// holder keeps it for one short operation only.
constexpr int kLockWaitMs = 2000;
constexpr int kLockRetryMs = 10;

quint16 u16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 u32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

} // namespace

void MdxFile::Cache::forget()
{
    device = inode = size = changed = -1;
    header.clear();
    pages.clear();
    nodes.clear();
    leaves.clear();
}

MdxFile::MdxFile(FileSystem& fs, const QString& path, Mode mode, Cache* cache) : fs_(fs), path_(path), cache_(cache)
{
    openLocked(mode);
    ScopeGuard closeOnFailure([this]() noexcept { drop(); });
    readHeader();
    closeOnFailure.dismiss();
}

// Closing a file drops its lock; a kept one is unlocked instead.
MdxFile::~MdxFile()
{
    if (keeper_ && file_->lock(0, 0, File::Lock::Unlock) != 0)
        drop(); // a file that cannot drop its lock goes, and the lock with it
}

// A kept file that failed is not kept.
void MdxFile::drop() noexcept
{
    if (keeper_)
        keeper_->file.reset();
    keeper_ = nullptr;
    owned_.reset();
    file_ = nullptr;
}

QString MdxFile::name() const
{
    return QFileInfo(path_).fileName();
}

void MdxFile::damaged(const QString& detail) const
{
    throw MdxErrors::damaged(name(), detail);
}

// Another program (or an older one of this) may rename a new file over the
// old one; an operation that waited for the lock of the old file must start
// again on the new one.
void MdxFile::openLocked(Mode mode)
{
    const QDeadlineTimer deadline(kLockWaitMs);
    for (;;) {
        keeper_ = mode == Mode::Read ? cache_ : nullptr;
        if (keeper_ && keeper_->file) {
            file_ = keeper_->file.get();
        } else {
            int error = 0;
            FileKind kind = FileKind::Regular;
            std::unique_ptr<File> opened = fs_.openRegular(
                path_, mode == Mode::Write ? FileSystem::Mode::ReadWrite : FileSystem::Mode::Read, error, kind);
            if (!opened && kind != FileKind::Regular)
                throw MdxErrors::notAFile(name(), kind);
            if (!opened && (error == ENOENT || error == ENOTDIR))
                throw MdxErrors::missing(name());
            if (!opened)
                throw MdxErrors::cannotOpen(name(), error);
            file_ = opened.get();
            (keeper_ ? keeper_->file : owned_) = std::move(opened);
        }
        while (!lock(mode)) {
            if (deadline.hasExpired()) {
                drop();
                throw MdxErrors::locked(name());
            }
            QThread::msleep(kLockRetryMs);
        }
        // The size once the lock is held: a writer may have grown the file.
        FileInfo info;
        if (const int error = file_->info(info)) {
            drop();
            throw MdxErrors::readFailed(name(), error);
        }
        size_ = info.size;
        if (stillAtPath(info.device, info.inode)) {
            takeCache(mode, info);
            return;
        }
        drop();
    }
}

// A read keeps using the cache while the file is the one it was filled from,
// unchanged; a write, or a change too recent to be sure of, empties it.
void MdxFile::takeCache(Mode mode, const FileInfo& info)
{
    if (!cache_)
        return;
    const qint64 changed = info.changed;
    Cache& c = *cache_;
    if (mode == Mode::Read && c.device == qint64(info.device) && c.inode == qint64(info.inode) && c.size == size_
        && c.changed == changed)
        return;
    c.forget();
    const qint64 now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    if (mode == Mode::Write || now - changed < kTimeStepNs) {
        cache_ = nullptr;
        return;
    }
    c.device = qint64(info.device);
    c.inode = qint64(info.inode);
    c.size = size_;
    c.changed = changed;
}

// The whole file, shared to read, exclusive to write.
bool MdxFile::lock(Mode mode)
{
    const int error = file_->lock(0, 0, mode == Mode::Write ? File::Lock::Exclusive : File::Lock::Shared);
    if (error == 0)
        return true;
    if (error == EAGAIN)
        return false;
    drop();
    throw MdxErrors::cannotOpen(name(), error);
}

bool MdxFile::stillAtPath(quint64 device, quint64 inode) const
{
    FileInfo named;
    if (fs_.info(path_, named) != 0)
        return false;
    return named.device == device && named.inode == inode;
}

void MdxFile::readHeader()
{
    if (size_ < kHeaderSize)
        damaged(QStringLiteral("the file is shorter than its header"));
    if (cache_ && !cache_->header.isEmpty()) {
        header_ = cache_->header;
    } else {
        header_.resize(kHeaderSize);
        readAt(0, header_.data(), kHeaderSize);
    }
    const int blocks = u16(header_, 20);
    pageSize_ = u16(header_, 22);
    if (pageSize_ < 1024 || pageSize_ > 32768 || pageSize_ != blocks * kBlock)
        damaged(QStringLiteral("a page of %1 bytes").arg(pageSize_));
    tagSize_ = quint8(header_[26]);
    const int tags = tagCount();
    // dBase 7 tag entries name a tag in 33 bytes; TDbf places them 32
    // bytes apart, each reaching into the next, and so names a tag in 28.
    if (tagSize_ < (version() == 3 ? 32 : 21) || kTagTable + tags * tagSize_ > kHeaderSize)
        damaged(QStringLiteral("a tag table of %1 tags of %2 bytes").arg(tags).arg(tagSize_));
    if (cache_)
        cache_->header = header_;
}

int MdxFile::tagCount() const
{
    return u16(header_, 28);
}

QByteArray MdxFile::tagEntry(int slot) const
{
    return header_.mid(kTagTable + slot * tagSize_, tagSize_);
}

void MdxFile::setTagEntry(int slot, const QByteArray& entry)
{
    header_.replace(kTagTable + slot * tagSize_, tagSize_, entry.left(tagSize_));
    headerChanged_ = true;
}

void MdxFile::readAt(qint64 offset, char* out, qint64 size) const
{
    const qint64 done = file_->read(offset, out, size);
    if (done < 0)
        throw MdxErrors::readFailed(name(), int(-done));
    if (done < size)
        damaged(QStringLiteral("the file ends inside a page"));
}

void MdxFile::writeAt(qint64 offset, const char* bytes, qint64 size)
{
    if (const int error = file_->write(offset, bytes, size))
        throw MdxErrors::writeFailed(name(), error);
    size_ = std::max(size_, offset + size);
}

QByteArray MdxFile::readPage(quint32 block, bool keep) const
{
    const qint64 offset = qint64(block) * kBlock;
    if (offset < kHeaderSize || offset + pageSize_ > size_)
        damaged(QStringLiteral("page %1 lies outside the file").arg(block));
    if (cache_) {
        const auto it = cache_->pages.find(block);
        if (it != cache_->pages.end())
            return it->second;
    }
    QByteArray page(pageSize_, Qt::Uninitialized);
    readAt(offset, page.data(), pageSize_);
    if (cache_ && keep) {
        if (cache_->pages.size() >= kCachedPages)
            cache_->pages.clear();
        cache_->pages.emplace(block, page);
    }
    return page;
}

std::shared_ptr<const MdxNode> MdxFile::cachedNode(int slot, quint32 block) const
{
    if (!cache_)
        return nullptr;
    for (const auto* kept : {&cache_->nodes, &cache_->leaves}) {
        const auto it = kept->find({slot, block});
        if (it != kept->end())
            return it->second;
    }
    return nullptr;
}

void MdxFile::keepNode(int slot, const std::shared_ptr<const MdxNode>& node) const
{
    if (!cache_)
        return;
    auto& kept = node->leaf ? cache_->leaves : cache_->nodes;
    if (kept.size() >= (node->leaf ? kCachedLeaves : kCachedPages))
        kept.clear();
    kept.emplace(std::pair(slot, node->block), node);
}

void MdxFile::writePage(quint32 block, const QByteArray& page)
{
    writeAt(qint64(block) * kBlock, page.constData(), pageSize_);
}

quint32 MdxFile::allocatePage()
{
    const qint64 used =
        std::max<qint64>({qint64(u32(header_, 32)), (size_ + kBlock - 1) / kBlock, kHeaderSize / kBlock});
    if (used + pageSize_ / kBlock > qint64(std::numeric_limits<quint32>::max()))
        throw MdxErrors::writeFailed(name(), QStringLiteral("the index is full"));
    qToLittleEndian<quint32>(quint32(used + pageSize_ / kBlock), header_.data() + 32);
    headerChanged_ = true;
    return quint32(used);
}

bool MdxFile::countsEveryPage() const
{
    return qint64(u32(header_, 32)) * kBlock >= size_;
}

void MdxFile::flushHeader()
{
    if (!headerChanged_)
        return;
    const QDate today = QDate::currentDate();
    header_[44] = char(today.year() - 1900);
    header_[45] = char(today.month());
    header_[46] = char(today.day());
    writeAt(0, header_.constData(), kHeaderSize);
    headerChanged_ = false;
}

void MdxFile::rewrite(const QByteArray& content, const std::vector<quint32>& headerPages)
{
    if (content.size() > size_)
        makeRoom(content.size());
    std::vector<std::pair<qint64, qint64>> kept; // the tag header pages, written second
    for (quint32 block : headerPages)
        kept.emplace_back(qint64(block) * kBlock, qint64(block) * kBlock + pageSize_);
    std::sort(kept.begin(), kept.end());
    qint64 at = kHeaderSize;
    for (const auto& [start, end] : kept) {
        if (start > at)
            writeAt(at, content.constData() + at, start - at);
        at = std::max(at, end);
    }
    if (at < content.size())
        writeAt(at, content.constData() + at, content.size() - at);
    for (const auto& [start, end] : kept)
        writeAt(start, content.constData() + start, end - start);
    if (size_ > content.size()) {
        if (const int error = file_->truncate(content.size()))
            throw MdxErrors::writeFailed(name(), error);
        size_ = content.size();
    }
    header_ = content.left(kHeaderSize);
    writeAt(0, header_.constData(), kHeaderSize);
    headerChanged_ = false;
}

// A full disk must stop a rewrite before its first page, not half-way
// through, which would leave pages of the old index and of the new: the
// file takes its new size first, and reaches the disk so, or goes back to
// its old size and bytes.
void MdxFile::makeRoom(qint64 size)
{
    const qint64 was = size_;
    int error = file_->allocate(size);
    if (error == 0)
        error = file_->sync();
    if (error == 0) {
        size_ = size;
        return;
    }
    const Failure failure = MdxErrors::writeFailed(name(), error);
    if (const int undo = file_->truncate(was))
        throw DbfErrors::alsoFailed(failure, MdxErrors::writeFailed(name(), undo));
    throw failure;
}

namespace {

// Writes `content` over the file at `path` in place, shortening it to fit:
// for a folder where no new file can be made.
void saveInPlace(FileSystem& fs, const QString& path, const QByteArray& content, const QString& name)
{
    int error = 0;
    FileKind kind = FileKind::Regular;
    const std::unique_ptr<File> out = fs.openRegular(path, FileSystem::Mode::ReadWrite, error, kind);
    if (!out && kind != FileKind::Regular)
        throw MdxErrors::notAFile(name, kind);
    if (!out)
        throw MdxErrors::writeFailed(name, error);
    if ((error = out->write(0, content.constData(), content.size())) || (error = out->truncate(content.size()))
        || (error = out->sync()))
        throw MdxErrors::writeFailed(name, error);
}

} // namespace

void MdxFile::save(FileSystem& fs, const QString& path, const QByteArray& content)
{
    const QString name = QFileInfo(path).fileName();
    FileInfo old;
    const bool replacing = fs.info(path, old) == 0;
    int error = 0;
    QString temporary;
    std::unique_ptr<File> out;
    do {
        temporary = path
            + QStringLiteral(".%1").arg(QRandomGenerator::system()->generate() & 0xFFFFFF, 6, 16, QLatin1Char('0'));
        out = fs.open(temporary, FileSystem::Mode::Create, error);
    } while (!out && error == EEXIST);
    if (!out && error == EACCES && replacing)
        return saveInPlace(fs, path, content, name);
    if (!out)
        throw MdxErrors::writeFailed(name, error);
    ScopeGuard removeTemporary([&]() noexcept {
        out.reset();
        fs.remove(temporary);
    });
    if ((error = out->write(0, content.constData(), content.size())) || (error = out->sync())
        || (replacing && (error = out->setPermissions(old.permissions & 0777))))
        throw MdxErrors::writeFailed(name, error);
    out.reset();
    if ((error = fs.rename(temporary, path)))
        throw MdxErrors::writeFailed(name, error);
    removeTemporary.dismiss();
}

} // namespace data
