#include "data/MdxFile.h"

#include "data/MdxErrors.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <ctime>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

MdxFile::Cache::~Cache()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

void MdxFile::Cache::forget()
{
    device = inode = size = changed = -1;
    header.clear();
    pages.clear();
    nodes.clear();
    leaves.clear();
}

MdxFile::MdxFile(const QString& path, Mode mode, Cache* cache) : path_(path), cache_(cache)
{
    openLocked(mode);
    try {
        readHeader();
    } catch (...) {
        closeOnFailure();
        throw;
    }
}

MdxFile::~MdxFile()
{
    if (!keeper_) {
        ::close(fd_); // closing the descriptor also drops its lock
        return;
    }
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd_, F_OFD_SETLK, &fl) != 0)
        closeOnFailure(); // a descriptor that cannot drop its lock goes, and the lock with it
}

// A kept descriptor that failed is not kept.
void MdxFile::closeOnFailure()
{
    if (keeper_)
        keeper_->descriptor = -1;
    keeper_ = nullptr;
    ::close(fd_);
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
    const QByteArray native = QFile::encodeName(path_);
    const QDeadlineTimer deadline(kLockWaitMs);
    for (;;) {
        keeper_ = mode == Mode::Read ? cache_ : nullptr;
        fd_ = keeper_ && keeper_->descriptor >= 0
            ? keeper_->descriptor
            : ::open(native.constData(), (mode == Mode::Write ? O_RDWR : O_RDONLY) | O_CLOEXEC);
        if (fd_ < 0 && (errno == ENOENT || errno == ENOTDIR))
            throw MdxErrors::missing(name());
        if (fd_ < 0)
            throw MdxErrors::cannotOpen(name(), errno);
        if (keeper_)
            keeper_->descriptor = fd_;
        while (!lock(mode)) {
            if (deadline.hasExpired()) {
                closeOnFailure();
                throw MdxErrors::locked(name());
            }
            QThread::msleep(kLockRetryMs);
        }
        // The size once the lock is held: a writer may have grown the file.
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            closeOnFailure();
            throw MdxErrors::cannotOpen(name(), EISDIR);
        }
        size_ = qint64(st.st_size);
        if (stillAtPath(quint64(st.st_dev), quint64(st.st_ino))) {
            takeCache(mode, st);
            return;
        }
        closeOnFailure();
    }
}

// A read keeps using the cache while the file is the one it was filled from,
// unchanged; a write, or a change too recent to be sure of, empties it.
void MdxFile::takeCache(Mode mode, const struct stat& st)
{
    if (!cache_)
        return;
    const qint64 changed = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    Cache& c = *cache_;
    if (mode == Mode::Read && c.device == qint64(st.st_dev) && c.inode == qint64(st.st_ino) && c.size == size_
        && c.changed == changed)
        return;
    c.forget();
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (mode == Mode::Write || qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec - changed < kTimeStepNs) {
        cache_ = nullptr;
        return;
    }
    c.device = qint64(st.st_dev);
    c.inode = qint64(st.st_ino);
    c.size = size_;
    c.changed = changed;
}

bool MdxFile::lock(Mode mode)
{
    struct flock fl {};
    fl.l_type = mode == Mode::Write ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0)
        return true;
    if (errno == EAGAIN || errno == EACCES || errno == EINTR)
        return false;
    const int error = errno;
    closeOnFailure();
    throw MdxErrors::cannotOpen(name(), error);
}

bool MdxFile::stillAtPath(quint64 device, quint64 inode) const
{
    struct stat named {};
    if (::stat(QFile::encodeName(path_).constData(), &named) != 0)
        return false;
    return quint64(named.st_dev) == device && quint64(named.st_ino) == inode;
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
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd_, out + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw MdxErrors::readFailed(name(), errno);
        if (n == 0)
            damaged(QStringLiteral("the file ends inside a page"));
        done += n;
    }
}

void MdxFile::writeAt(qint64 offset, const char* bytes, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd_, bytes + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw MdxErrors::writeFailed(name(), QString::fromLocal8Bit(std::strerror(errno)));
        done += n;
    }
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

const MdxNode* MdxFile::cachedNode(int slot, quint32 block) const
{
    if (!cache_)
        return nullptr;
    for (const auto* kept : {&cache_->nodes, &cache_->leaves}) {
        const auto it = kept->find({slot, block});
        if (it != kept->end())
            return &it->second;
    }
    return nullptr;
}

void MdxFile::keepNode(int slot, const MdxNode& node) const
{
    if (!cache_)
        return;
    auto& kept = node.leaf ? cache_->leaves : cache_->nodes;
    if (kept.size() >= (node.leaf ? kCachedLeaves : kCachedPages))
        kept.clear();
    kept.emplace(std::pair(slot, node.block), node);
}

void MdxFile::writePage(quint32 block, const QByteArray& page)
{
    writeAt(qint64(block) * kBlock, page.constData(), pageSize_);
}

quint32 MdxFile::allocatePage()
{
    const qint64 used = std::max<qint64>({qint64(u32(header_, 32)), (size_ + kBlock - 1) / kBlock, kHeaderSize / kBlock});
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
        if (::ftruncate(fd_, off_t(content.size())) != 0)
            throw MdxErrors::writeFailed(name(), QString::fromLocal8Bit(std::strerror(errno)));
        size_ = content.size();
    }
    header_ = content.left(kHeaderSize);
    writeAt(0, header_.constData(), kHeaderSize);
    headerChanged_ = false;
}

void MdxFile::save(const QString& path, const QByteArray& content)
{
    const QFileInfo old(path);
    QSaveFile out(path);
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
        throw MdxErrors::writeFailed(old.fileName(), out.errorString());
    if (old.exists())
        out.setPermissions(old.permissions());
    if (!out.commit())
        throw MdxErrors::writeFailed(old.fileName(), out.errorString());
}

} // namespace data
