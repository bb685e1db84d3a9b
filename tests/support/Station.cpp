/*
 * Fills a folder with a small station: two plan pictures, plus the MER, CZESTOTL and ODCINKI
 * tables written through the Tables helpers.
 */
#include "tests/support/Station.h"

#include "tests/support/Tables.h"

#include <QDir>
#include <QImage>

namespace testing_support {

void writeStation(const QString& dir)
{
    // Small plan pictures, so the program starts without a message.
    for (const char* name : {"kzn1.bmp", "kzn.bmp"}) {
        // Each picture is a 40 x 20 white bitmap.
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::white);
        picture.save(QDir(dir).filePath(QString::fromLatin1(name)), "BMP");
    }
    // One N row and one O row for each of SOT 21 and 22, all on EOT 3-7.
    writeMer(dir,
             {
                 {21, 11702, QStringLiteral("N"), QStringLiteral("3-7"), QStringLiteral("nadajnik SOT-21")},
                 {22, 11701, QStringLiteral("N"), QStringLiteral("3-7"), QStringLiteral("nadajnik SOT-22")},
                 {21, 11401, QStringLiteral("O"), QStringLiteral("3-7"), QStringLiteral("odbiornik SOT-21")},
                 {22, 11403, QStringLiteral("O"), QStringLiteral("3-7"), QStringLiteral("odbiornik SOT-22")},
             });
    // SOT 21 has two rows, C_OZN 15 and 21, and SOT 22 has one, C_OZN 10. writeCzestotl adds the
    // index over C_OZN.
    writeCzestotl(dir,
                  {
                      {QStringLiteral("3-7"), 21, 1, 15, 1580, QStringLiteral("niebieski")},
                      {QStringLiteral("3-7"), 21, 3, 21, 2170, QStringLiteral("czerwony")},
                      {QStringLiteral("3-7"), 22, 2, 10, 10000, QStringLiteral("szary")},
                  });
    // Two sections naming each other as neighbours. ITA is on SOT "21" with code 21 and EOT number
    // 510210. Iz1 is on "22" with code 10 and 318800. The codes are the same numbers as the C_OZN
    // values above.
    writeOdcinki(dir,
                 {
                     section(QStringLiteral("ITA"), QStringLiteral("21"), 21, 5, {QStringLiteral("Iz1")}, {510210}),
                     section(QStringLiteral("Iz1"), QStringLiteral("22"), 10, 3, {QStringLiteral("ITA")}, {318800}),
                 });
}

} // namespace testing_support
