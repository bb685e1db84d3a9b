// A station file is found by its name in any letters, and named as it is on
// the disk.
#include "data/FileLookup.h"
#include "tests/support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using testing_support::TempDir;

TEST(FileLookup, FindsAFileByItsNameInAnyLetters)
{
    TempDir dir;
    for (const char* name : {"KZN.BMP", "Spis.Txt", "\xc5\x81\xc4\x84KA.txt", ".ukryty", "inny.dbf"})
        dir.write(QString::fromUtf8(name), "x");
    const struct {
        const char* asked;
        const char* found; // nullptr: none, the name as asked
    } cases[] = {
        {"KZN.BMP", "KZN.BMP"},
        {"kzn.bmp", "KZN.BMP"},
        {"spis.txt", "Spis.Txt"},
        {"\xc5\x82\xc4\x85ka.TXT", "\xc5\x81\xc4\x84KA.txt"}, // Polish capitals and small letters
        {".UKRYTY", ".ukryty"},
        {"czestotl.mdx", nullptr},
        {"kzn.bm", nullptr},
    };
    for (const auto& c : cases) {
        const QString asked = QString::fromUtf8(c.asked);
        const QString expected = QDir(dir.path()).filePath(c.found ? QString::fromUtf8(c.found) : asked);
        EXPECT_EQ(QDir::cleanPath(data::resolveFileName(asked, dir.path())), expected) << c.asked;
    }
}

TEST(FileLookup, AFolderThatIsNotThereGivesTheNameAsAsked)
{
    TempDir dir;
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("brak"));
    EXPECT_EQ(QDir::cleanPath(data::resolveFileName(QStringLiteral("MER.DBF"), missing)),
              QDir(missing).filePath(QStringLiteral("MER.DBF")));
}

} // namespace
