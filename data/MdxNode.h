#pragma once

#include <QByteArray>

#include <memory>
#include <vector>

namespace data {

class MdxFile;
class MdxTag;

// One entry of a page: in a leaf a record number (from 1) and its key; in an
// inner page a child page and the last key under it.
struct MdxEntry {
    quint32 pointer = 0;
    QByteArray key;
};

// One page of a tag's B-tree as the file holds it, checked as a node is.
struct MdxRawPage {
    QByteArray bytes;
    int entries = 0; // an inner page's last child included
    bool leaf = true;

    // `keep`: the file's cache keeps the page.
    static MdxRawPage read(const MdxFile& file, const MdxTag& tag, quint32 block, bool keep);
    quint32 pointer(const MdxTag& tag, int index) const;
    const char* key(const MdxTag& tag, int index) const;
};

// One page of a tag's B-tree, unpacked. An inner page stores one entry per
// child; its page count says one less, the last child taking the keys past
// every other (dBase's "right pointer"). A page is inner when the slot after
// its counted entries holds a page number, as TDbf and Perl XBase read it.
class MdxNode {
public:
    quint32 block = 0;
    bool leaf = true;
    std::vector<MdxEntry> entries;

    // Unpacks the page at `block`; counts, record numbers and child pages
    // that cannot be are damage. A node the file's cache keeps is shared,
    // not copied: whoever changes one changes a copy of it.
    static std::shared_ptr<const MdxNode> read(const MdxFile& file, const MdxTag& tag, quint32 block);
    QByteArray page(const MdxTag& tag, int pageSize) const;
};

} // namespace data
