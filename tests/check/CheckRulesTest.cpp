// The check's plain functions: what the finder can need, the wording and
// form of the report, the command line.

#include "check/CommandLine.h"
#include "check/DeviceNeed.h"
#include "check/Finding.h"
#include "check/Report.h"
#include "eot/FrequencyChoice.h"

#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using check::CommandLine;
using check::DeviceNeed;
using check::Finding;
using check::Report;

QString key(const QString& family, const QString& role, int sot, int code)
{
    // Joins family, role, SOT class and frequency code into one string, so sets compare whole
    // tuples. For example ("3-7", "N", 21, 28) gives "3-7 N 21 28".
    return QStringLiteral("%1 %2 %3 %4").arg(family, role).arg(sot).arg(code);
}

// Written out from the designation rules rather than run through them:
// family 3-7 has transmitters and receivers on all nine frequencies; EOT-9
// is a transmitter of 1580 to 2800 Hz, EOT-1 one of 1860 to 2800 Hz.
TEST(DeviceNeeds, AreTheDevicesOfEveryDesignationTheFinderComposes)
{
    // Entry index 0 is skipped. Every other entry adds a 3-7 transmitter (N) and receiver (O) at
    // its own SOT class. Indices 1 to 5 also add an EOT-9 transmitter at SOT 21, and indices 2 to
    // 5 add an EOT-1 transmitter. The code is the entry's code text read as an integer.
    QSet<QString> expected;
    for (const eot::FrequencyChoice& c : eot::frequencyTable()) {
        const int code = QString::fromLatin1(c.code).toInt();
        if (c.index == 0)
            continue;
        expected << key(QStringLiteral("3-7"), QStringLiteral("N"), c.sotClass, code)
                 << key(QStringLiteral("3-7"), QStringLiteral("O"), c.sotClass, code);
        if (c.index <= 5)
            expected << key(QStringLiteral("9"), QStringLiteral("N"), 21, code);
        if (c.index >= 2 && c.index <= 5)
            expected << key(QStringLiteral("1"), QStringLiteral("N"), 21, code);
    }
    QSet<QString> found;
    for (const DeviceNeed& n : DeviceNeed::all()) {
        // A need listed twice is reported with its example designation before being added.
        EXPECT_FALSE(found.contains(key(n.family, n.role, n.sot, n.code))) << "twice: " << n.example.toStdString();
        found << key(n.family, n.role, n.sot, n.code);
    }
    // Set equality fails both on needs that all() lacks and on extra needs it has.
    EXPECT_EQ(found, expected);
}

TEST(DeviceNeeds, NameADesignationThatHasTheDevice)
{
    const struct {
        const char* family;
        const char* role;
        int sot;
        int code;
        const char* example;
    } cases[] = {
        {"9", "N", 21, 15, "EOT-9150"},   {"1", "N", 21, 18, "EOT-1180"},     {"3-7", "N", 21, 28, "EOT-7280"},
        {"3-7", "N", 22, 80, "EOT-6800"}, {"3-7", "O", 21, 15, "EOT-315000"}, {"3-7", "O", 22, 10, "EOT-315100"},
    };
    for (const auto& c : cases) {
        const auto& all = DeviceNeed::all();
        // Finds the need with exactly this tuple. The ASSERT stops the whole test at the first
        // tuple that is missing.
        const auto it = std::find_if(all.begin(), all.end(), [&](const DeviceNeed& n) {
            return n.family == QLatin1String(c.family) && n.role == QLatin1String(c.role) && n.sot == c.sot
                && n.code == c.code;
        });
        ASSERT_NE(it, all.end()) << c.example;
        EXPECT_EQ(it->example, QLatin1String(c.example));
    }
}

TEST(Report, CountsInPolish)
{
    const struct {
        qint64 n;
        const char* text;
    } cases[] = {{0, "0 błędów"},   {1, "1 błąd"},     {2, "2 błędy"},   {4, "4 błędy"},      {5, "5 błędów"},
                 {12, "12 błędów"}, {14, "14 błędów"}, {22, "22 błędy"}, {101, "101 błędów"}, {104, "104 błędy"}};
    // counted picks the form by Polish rules, traced through the cases. 1 takes the singular. 22
    // and 104 end in 2 to 4 but not in 12 to 14, so they take "błędy". 12, 14, 5, 0 and 101 take
    // "błędów".
    for (const auto& c : cases)
        EXPECT_EQ(Report::counted(c.n, QStringLiteral("błąd"), QStringLiteral("błędy"), QStringLiteral("błędów")),
                  QString::fromUtf8(c.text));
}

TEST(Report, OneLineAFindingAndASummaryAsTextOrJson)
{
    // A record of 0 and an empty field stand for "none". The newline inside the first message
    // tests how line breaks are flattened.
    const std::vector<Finding> findings = {
        Finding::error(QStringLiteral("ODCINKI.DBF"), 5, QStringLiteral("CZEST"), QStringLiteral("kod\nzły")),
        Finding::warning(QStringLiteral("U3.txt"), 0, QString(), QStringLiteral("uwaga")),
        Finding::warning(QStringLiteral("MER.DBF"), 2, QString(), QStringLiteral("druga")),
    };
    // Each text line is severity, file, "rekord N" only for a nonzero record, "pole F" only for a
    // non-empty field, then a colon and the message with its newline turned into a space. The
    // summary is always the last line.
    EXPECT_EQ(Report::lines(findings, Report::Format::Text),
              QStringList({QStringLiteral("BŁĄD ODCINKI.DBF rekord 5 pole CZEST: kod zły"),
                           QStringLiteral("UWAGA U3.txt: uwaga"), QStringLiteral("UWAGA MER.DBF rekord 2: druga"),
                           QStringLiteral("Podsumowanie: 1 błąd, 2 uwagi.")}));
    // The exit code is 1 as soon as any finding is an error. Only warnings, or no findings at all,
    // give 0.
    EXPECT_EQ(Report::exitCode(findings), 1);
    EXPECT_EQ(Report::exitCode({findings[1]}), 0);
    EXPECT_EQ(Report::exitCode({}), 0);

    // JSON mode gives one object per finding plus the summary object. Record 0 and an empty field
    // become JSON null rather than being left out.
    const QStringList json = Report::lines(findings, Report::Format::Json);
    ASSERT_EQ(json.size(), 4);
    const QJsonObject first = QJsonDocument::fromJson(json[0].toUtf8()).object();
    EXPECT_EQ(first.value(QStringLiteral("severity")).toString(), QStringLiteral("BŁĄD"));
    EXPECT_EQ(first.value(QStringLiteral("record")).toInteger(), 5);
    EXPECT_EQ(first.value(QStringLiteral("field")).toString(), QStringLiteral("CZEST"));
    const QJsonObject second = QJsonDocument::fromJson(json[1].toUtf8()).object();
    EXPECT_TRUE(second.value(QStringLiteral("record")).isNull());
    EXPECT_TRUE(second.value(QStringLiteral("field")).isNull());
    const QJsonObject summary = QJsonDocument::fromJson(json[3].toUtf8()).object();
    EXPECT_EQ(summary.value(QStringLiteral("errors")).toInteger(), 1);
    EXPECT_EQ(summary.value(QStringLiteral("warnings")).toInteger(), 2);
}

TEST(CommandLine, ReadsTheModeTheFormatAndOneFolder)
{
    using Mode = CommandLine::Mode;
    const struct {
        QStringList args;
        Mode mode;
        bool json;
        const char* folder;
        bool wrong;
    } cases[] = {
        {{}, Mode::Check, false, ".", false},
        {{"stacja"}, Mode::Check, false, "stacja", false},
        {{"--json", "stacja"}, Mode::Check, true, "stacja", false},
        {{"--history"}, Mode::History, false, ".", false},
        {{"stacja", "--history", "--json"}, Mode::History, true, "stacja", false},
        {{"--history", "--help"}, Mode::Help, false, ".", false},
        {{"-h"}, Mode::Help, false, ".", false},
        {{"--", "--json"}, Mode::Check, false, "--json", false},
        {{"--jsn"}, Mode::Check, false, ".", true},
        {{"a", "b"}, Mode::Check, false, "a", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        // Options may come in any order. --help or -h chooses Help even after --history. "--" ends
        // the options, so "--json" after it becomes the folder. An unknown option or a second
        // folder sets error, and for those cases nothing else is checked.
        const CommandLine line = CommandLine::parse(c.args);
        EXPECT_EQ(line.error.isEmpty(), !c.wrong) << line.error.toStdString();
        if (c.wrong)
            continue;
        EXPECT_EQ(line.mode, c.mode);
        EXPECT_EQ(line.json, c.json);
        EXPECT_EQ(line.folder, QLatin1String(c.folder));
    }
}

} // namespace
