// On random tables with production indexes over the columns the statements
// test, every statement of the windows and a few more give the same rows in
// the same order as over the same tables without any index, and the review's
// frequency table the rows its records hold. The tables hold what other
// programs leave: deleted rows, repeated and blank keys, keys written with
// leading zeros or a plus sign or missing as shapelib writes them (asterisks),
// text padded with NUL bytes, Polish letters.

#include "data/DbfFile.h"
#include "data/Engine.h"
#include "tests/data/StatementRows.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

using namespace dataset_test;

const QString kFamilies[] = {QStringLiteral("3-7"), QStringLiteral("9"), QStringLiteral("1"), QString(),
                             QStringLiteral("Ż")};

class RandomStation {
public:
    explicit RandomStation(unsigned seed) : random_(seed) { }

    // The three tables in `dir`, each with an index over the columns the
    // statements test; `codeWidth` is the width of C_OZN and CZEST.
    void write(const QString& dir, int codeWidth)
    {
        const QString code = QString::number(codeWidth);
        const QString czestotl =
            QStringLiteral("EOT C 3; SOT N 2; NR N 2; C_OZN N %1; CZESTOTL N 6; KOLOR C 20").arg(code);
        std::vector<QVariantList> frequencies;
        const int count = pick(0, 60);
        for (int i = 0; i < count; ++i) {
            frequencies.push_back(
                {family(), 21 + pick(0, 1), pick(0, 9), codeOrBlank(), 1500 + i, QStringLiteral("k%1ł").arg(i)});
        }
        write(QDir(dir).filePath(QStringLiteral("CZESTOTL.DBF")), czestotl, frequencies,
              {QStringLiteral("C_OZN"), QStringLiteral("EOT"), QStringLiteral("SOT")});

        QString odcinki = QString::fromLatin1(testing_support::odcinkiLayout);
        odcinki.replace(QStringLiteral("CZEST N 2"), QStringLiteral("CZEST N ") + code);
        std::vector<QVariantList> sections;
        const int sectionCount = pick(1, 12);
        for (int i = 0; i < sectionCount; ++i) {
            sections.push_back(testing_support::section(QStringLiteral("Iz%1").arg(i * 7 % 13), QStringLiteral("21"),
                                                        codeOrBlank(), 5));
        }
        write(QDir(dir).filePath(QStringLiteral("ODCINKI.DBF")), odcinki, sections,
              {QStringLiteral("ODCINEK"), QStringLiteral("CZEST")});

        std::vector<QVariantList> modules;
        for (int i = 0, n = pick(0, 20); i < n; ++i)
            modules.push_back(
                {21 + pick(0, 1), 11000 + i, QString::fromLatin1(pick(0, 1) ? "N" : "O"), family(), QString()});
        write(QDir(dir).filePath(QStringLiteral("MER.DBF")), QString::fromLatin1(testing_support::merLayout), modules,
              {QStringLiteral("SOT"), QStringLiteral("R"), QStringLiteral("EOT")});
    }

    // Values the statements look up: those the tables hold, and others.
    Probe probe() const
    {
        Probe p;
        for (int i = 0; i < 13; i += 3)
            p.sections << QStringLiteral("Iz%1").arg(i);
        p.sections << QStringLiteral("Iz") << QStringLiteral("Iz1 ");
        p.codes = {15, 21, 80, 0, 7};
        p.families = {QStringLiteral("3-7"), QStringLiteral("9"), QString(), QStringLiteral("3-7 "),
                      QStringLiteral("Ż")};
        return p;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    QString family() { return kFamilies[pick(0, 4)]; }

    QVariant codeOrBlank()
    {
        static const int codes[] = {15, 21, 80, 0, 21, 15};
        return pick(0, 9) == 0 ? QVariant() : QVariant(codes[pick(0, 5)]);
    }

    // Writes the table with its index, deletes some rows, and rewrites some
    // fields as other programs write them: a number with leading zeros or a
    // plus sign, or asterisks for none, text padded with NUL bytes.
    void write(const QString& path, const QString& layout, const std::vector<QVariantList>& rows,
               const QStringList& indexed)
    {
        testing_support::writeTable(path, layout, rows, indexed);
        const auto file = data::DbfFile::open(path, testing_support::platformFiles());
        for (quint32 r = 0; r < rows.size(); ++r) {
            if (pick(0, 6) == 0)
                file->deleteRecord(r);
        }
        QByteArray bytes = dbf_bytes(path);
        const int headerLength = quint8(bytes[8]) | quint8(bytes[9]) << 8;
        const int recordLength = quint8(bytes[10]) | quint8(bytes[11]) << 8;
        for (size_t r = 0; r < rows.size(); ++r) {
            if (pick(0, 9) != 0)
                continue;
            const data::DbfField& f = file->fields()[size_t(pick(0, int(file->fields().size()) - 1))];
            char* at = bytes.data() + headerLength + qsizetype(r) * recordLength + f.offset;
            QByteArray text(at, f.width);
            if (f.type == 'C') {
                for (qsizetype i = text.size(); i > 0 && text[i - 1] == ' '; --i)
                    text[i - 1] = '\0';
            } else if (pick(0, 2) == 0) {
                text = QByteArray(f.width, '*');
            } else if (!text.trimmed().isEmpty() && text.trimmed().size() < f.width) {
                text = ((pick(0, 1) ? QByteArray("+") : QByteArray("0")) + text.trimmed()).rightJustified(f.width, ' ');
            }
            std::memcpy(at, text.constData(), size_t(f.width));
        }
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
    }

    static QByteArray dbf_bytes(const QString& path)
    {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        return in.readAll();
    }

    std::mt19937 random_;
};

// The same files without their indexes: header byte 28 clear, no .mdx.
void copyWithoutIndexes(const QString& from, const QString& to)
{
    for (const char* name : {"CZESTOTL.DBF", "ODCINKI.DBF", "MER.DBF"}) {
        const QString target = QDir(to).filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::copy(QDir(from).filePath(QString::fromLatin1(name)), target));
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(28) && f.write("\0", 1) == 1);
    }
}

TEST(IndexProperty, EveryStatementGivesTheSameRowsWithAndWithoutTheIndex)
{
    quint64 seeks = 0;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        testing_support::TempDir indexed;
        testing_support::TempDir plain;
        RandomStation station(seed);
        station.write(indexed.path(), seed % 2 ? 2 : 4);
        copyWithoutIndexes(indexed.path(), plain.path());
        const Probe probe = station.probe();

        const QStringList expected = statementRows(plain.station(), probe);
        const QStringList expectedDetail = detailRowsFromRecords(plain.station(), probe);
        EXPECT_EQ(plain.station().engine().seekCount(), 0u) << "no index, no look-up in one";

        EXPECT_EQ(statementRows(indexed.station(), probe), expected);
        EXPECT_EQ(detailRows(indexed.station(), probe), expectedDetail);
        seeks += indexed.station().engine().seekCount();
    }
    EXPECT_GT(seeks, 1000u) << "the statements went by the indexes";
}

} // namespace
