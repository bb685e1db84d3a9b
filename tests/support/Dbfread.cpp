/*
 * Reads DBF tables through an external Python peer script, dbfread_peer.py, and turns its output
 * into records, so that another reader's view of a table can be checked. Each table in the output
 * starts with a line beginning "== ". Each of its records is one tab-separated line: a flag, "*"
 * when the record is deleted, then the field values, with "<null>" read as a null QVariant.
 * Failures are reported through gtest without stopping the parse.
 */
#include "tests/support/Dbfread.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace testing_support {

bool peersRunHere()
{
    return true;
}

namespace {

std::vector<std::vector<DbfreadRecord>> peerRecords(const QStringList& paths, const QStringList& fields,
                                                    const QString& encoding)
{
    QStringList args{QStringLiteral(OBW_SOURCE_DIR "/tests/data/peers/dbfread_peer.py")};
    if (!fields.isEmpty())
        args << QStringLiteral("--fields") << fields.join(QLatin1Char(','));
    if (!encoding.isEmpty())
        args << QStringLiteral("--encoding") << encoding;
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), args + paths);
    // Waits up to 60 seconds. A timeout, a crash or a nonzero exit adds a failure with the
    // script's stderr, but whatever output there is still gets parsed.
    const bool finished = python.waitForFinished(60000);
    EXPECT_TRUE(finished && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0)
        << "dbfread: " << python.readAllStandardError().toStdString();

    std::vector<std::vector<DbfreadRecord>> tables;
    for (const QString& line :
         QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("== "))) {
            tables.emplace_back();
            continue;
        }
        QStringList parts = line.split(QLatin1Char('\t'));
        // A line that comes before any table header, or that has fewer than two parts, is reported
        // and skipped.
        if (tables.empty() || parts.size() < 2) {
            ADD_FAILURE() << "dbfread: not a record of a table: " << line.toStdString();
            continue;
        }
        DbfreadRecord record;
        record.deleted = parts.takeFirst() == QLatin1String("*");
        for (const QString& value : parts)
            record.values << (value == QLatin1String("<null>") ? QVariant() : QVariant(value));
        tables.back().push_back(record);
    }
    EXPECT_EQ(tables.size(), size_t(paths.size())) << "dbfread: tables read";
    // The result is padded or cut to one table per path, so callers always get exactly
    // paths.size() tables.
    tables.resize(size_t(paths.size()));
    return tables;
}

} // namespace

std::vector<DbfreadRecord> dbfreadRecords(const QString& path, const QStringList& fields, const QString& encoding)
{
    // front() always has an element, because peerRecords returns one table for the one path.
    return peerRecords({path}, fields, encoding).front();
}

std::vector<std::vector<DbfreadRecord>> dbfreadRecords(const QStringList& paths, const QString& encoding)
{
    // An empty field list means no --fields option is passed to the script.
    return peerRecords(paths, {}, encoding);
}

} // namespace testing_support
