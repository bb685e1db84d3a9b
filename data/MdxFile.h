#pragma once

#include "data/FileSystem.h"
#include "data/MdxNode.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace data {

// One open .mdx file for the length of one operation: opened, locked (shared
// to read, exclusive to write) and its header read and checked. Every read
// is kept inside the file; anything that does not fit is a failure naming
// the file. Positions are in 512-byte blocks, as the format counts them.
class MdxFile {
public:
    enum class Mode { Read, Write };

    static constexpr int kBlock = 512;
    static constexpr int kHeaderSize = 2048; // file header and tag table
    static constexpr int kTagTable = 544;

    // What the reads of one index keep from one operation to the next: the
    // open file, and the file header, pages and their unpacked nodes for as
    // long as the file is the same and unchanged since a moment old enough
    // that its time of change shows any change after it (file systems keep
    // that time in steps of a few milliseconds). A write empties it.
    class Cache {
    public:
        Cache() = default;
        ~Cache() = default;
        Cache(const Cache&) = delete;
        Cache& operator=(const Cache&) = delete;
        void forget(); // all but the open file

        std::unique_ptr<File> file; // open for reading, locked only within an operation
        qint64 device = -1, inode = -1, size = -1, changed = -1;
        QByteArray header;
        std::map<quint32, QByteArray> pages;
        std::map<std::pair<int, quint32>, std::shared_ptr<const MdxNode>> nodes;  // inner ones, by tag slot and block
        std::map<std::pair<int, quint32>, std::shared_ptr<const MdxNode>> leaves; // the same, of leaves
    };

    // `cache`: kept by the index between operations; reads use it.
    MdxFile(FileSystem& fs, const QString& path, Mode mode, Cache* cache = nullptr);
    ~MdxFile();
    MdxFile(const MdxFile&) = delete;
    MdxFile& operator=(const MdxFile&) = delete;

    const QString& path() const { return path_; }
    int pageSize() const { return pageSize_; }
    int version() const { return quint8(header_[0]); }
    int tagCount() const;
    // The tag table entry of tag `slot`.
    QByteArray tagEntry(int slot) const;
    void setTagEntry(int slot, const QByteArray& entry);
    const QByteArray& header() const { return header_; }
    // The node of tag `slot` at `block` unpacked before, or nullptr.
    std::shared_ptr<const MdxNode> cachedNode(int slot, quint32 block) const;
    void keepNode(int slot, const std::shared_ptr<const MdxNode>& node) const;

    // The page at `block`; a page that does not lie wholly inside the file
    // or starts in the header is damage. `keep`: a page read again and
    // again (not a tree's, whose nodes are kept instead).
    QByteArray readPage(quint32 block, bool keep = true) const;
    void writePage(quint32 block, const QByteArray& page);
    // A block number for a new page past everything the file holds.
    quint32 allocatePage();
    // True when the header's page count covers the whole file: other
    // programs put new pages where that count ends.
    bool countsEveryPage() const;
    // Writes the file header when allocatePage() changed it.
    void flushHeader();
    // Writes `content` over this file, in place: room for all of it first
    // (a disk without it fails the rewrite with the file as it was), then
    // every page past the file header but the tag header pages at
    // `headerPages`, then those, then the file's new end, then the file
    // header. The file keeps its owner, group, permissions and ACLs; a write
    // cut short leaves the file header and every tag header page whole, old
    // or new.
    void rewrite(const QByteArray& content, const std::vector<quint32>& headerPages);
    // Writes a new file at once (a new file renamed over any old one), so
    // that a crash leaves either the old index or the new one. An operation
    // holding the old file's lock keeps it until its end; those waiting for
    // it then open the new file.
    static void save(FileSystem& fs, const QString& path, const QByteArray& content);

    // The file's name, as messages give it.
    QString name() const;
    [[noreturn]] void damaged(const QString& detail) const;

private:
    void openLocked(Mode mode);
    void takeCache(Mode mode, const FileInfo& info);
    void drop() noexcept;
    bool lock(Mode mode);
    bool stillAtPath(quint64 device, quint64 inode) const;
    void readHeader();
    void makeRoom(qint64 size);
    void readAt(qint64 offset, char* out, qint64 size) const;
    void writeAt(qint64 offset, const char* bytes, qint64 size);

    FileSystem& fs_;
    QString path_;
    Cache* cache_ = nullptr; // null when this operation may not use it
    File* file_ = nullptr;
    std::unique_ptr<File> owned_; // file_, when no cache keeps it
    Cache* keeper_ = nullptr;     // whose file file_ is, if any
    qint64 size_ = 0;
    QByteArray header_;
    int pageSize_ = 1024;
    int tagSize_ = 32;
    bool headerChanged_ = false;
};

} // namespace data
