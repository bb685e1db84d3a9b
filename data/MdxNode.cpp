/*
 * Reads and writes the pages of a tag's B-tree. MdxRawPage checks a page's count and pointers and
 * reads entries in place, while MdxNode unpacks a checked page into entries through the file's
 * node cache. page() packs a node back into page bytes. A page opens with a 4-byte little-endian
 * count, and its entries start at byte 8, entryLength apart, each a 4-byte pointer followed by the
 * key.
 */
#include "data/MdxNode.h"

#include "data/MdxFile.h"
#include "data/MdxTag.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace data {

MdxRawPage MdxRawPage::read(const MdxFile& file, const MdxTag& tag, quint32 block, bool keep)
{
    MdxRawPage raw;
    raw.bytes = file.readPage(block, keep);
    const quint32 count = qFromLittleEndian<quint32>(raw.bytes.constData());
    // A count above maxKeys cannot fit the page and is reported as damage before any entry is
    // read.
    if (count > quint32(tag.maxKeys))
        file.damaged(QStringLiteral("page %1 of tag %2 counts %3 keys").arg(block).arg(tag.name).arg(count));
    const int n = int(count);
    // A full page has no slot after its counted entries, so it is a leaf. Any other page is a leaf
    // when that slot holds zero. An inner page counting 3 thus has 4 entries, the fourth being its
    // right child.
    raw.leaf = n == tag.maxKeys || raw.pointer(tag, n) == 0;
    raw.entries = raw.leaf ? n : n + 1;
    for (int i = 0; i < raw.entries; ++i) {
        // Every record number counts from 1 and every child page is nonzero, so a zero pointer is
        // damage.
        if (raw.pointer(tag, i) == 0)
            file.damaged(QStringLiteral("page %1 of tag %2 points to nothing").arg(block).arg(tag.name));
    }
    return raw;
}

quint32 MdxRawPage::pointer(const MdxTag& tag, int index) const
{
    return qFromLittleEndian<quint32>(bytes.constData() + 8 + index * tag.entryLength);
}

const char* MdxRawPage::key(const MdxTag& tag, int index) const
{
    return bytes.constData() + 8 + index * tag.entryLength + 4;
}

std::shared_ptr<const MdxNode> MdxNode::read(const MdxFile& file, const MdxTag& tag, quint32 block)
{
    // A cached node is shared as is. Otherwise the bytes are read without keeping them, since the
    // unpacked node is what the cache then keeps.
    if (std::shared_ptr<const MdxNode> kept = file.cachedNode(tag.slot, block))
        return kept;
    const MdxRawPage raw = MdxRawPage::read(file, tag, block, false);
    auto node = std::make_shared<MdxNode>();
    node->block = block;
    node->leaf = raw.leaf;
    node->entries.reserve(size_t(raw.entries));
    for (int i = 0; i < raw.entries; ++i)
        node->entries.push_back(MdxEntry{raw.pointer(tag, i), QByteArray(raw.key(tag, i), tag.keyLength)});
    file.keepNode(tag.slot, node);
    return node;
}

QByteArray MdxNode::page(const MdxTag& tag, int pageSize) const
{
    QByteArray page(pageSize, '\0');
    // An inner node stores one less than its entries as count, its last entry being the right
    // pointer. The rest of the page stays zero, so a leaf that is not full reads back as a leaf.
    const quint32 count = quint32(leaf ? entries.size() : entries.size() - 1);
    qToLittleEndian<quint32>(count, page.data());
    for (size_t i = 0; i < entries.size(); ++i) {
        char* at = page.data() + 8 + qsizetype(i) * tag.entryLength;
        qToLittleEndian<quint32>(entries[i].pointer, at);
        // Longer keys are cut to keyLength, and shorter ones leave zero bytes after them.
        std::memcpy(at + 4, entries[i].key.constData(),
                    size_t(std::min<qsizetype>(entries[i].key.size(), tag.keyLength)));
    }
    return page;
}

} // namespace data
