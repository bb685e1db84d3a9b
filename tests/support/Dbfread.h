#pragma once

#include <QStringList>
#include <QVariant>

#include <vector>

namespace testing_support {

// Whether the peers (python3-dbfread, python3-dbf, Perl XBase, TDbf) run as
// children of the tests: on Linux; not from the Windows build under Wine,
// whose files they read after the run instead.
bool peersRunHere();

// A record as python3-dbfread reads it: its values as the text Python
// writes for them, a blank number as a null QVariant.
struct DbfreadRecord {
    bool deleted = false;
    QVariantList values;
};

// The records of the table at `path` as the peer
// tests/data/peers/dbfread_peer.py reads them in a child process, in the
// code page the table's language-driver byte names, or in the Python codec
// `encoding` ("cp1250"): the live ones, then the deleted ones. All fields,
// or those `fields` names, in that order. A peer that fails fails the test.
std::vector<DbfreadRecord> dbfreadRecords(const QString& path, const QStringList& fields = {},
                                          const QString& encoding = QString());
// As above, for each table of `paths` in that order, in one child process.
std::vector<std::vector<DbfreadRecord>> dbfreadRecords(const QStringList& paths, const QString& encoding = QString());

} // namespace testing_support
