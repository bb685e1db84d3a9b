/*
 * Sets up a station of its own in a temporary directory for plan tests: station and section
 * tables, two pictures, and the PLANY.DBF and ZNACZNIK.DBF tables. The shell is then started over
 * that directory, and its plan window is kept. SetUp writes the common files, calls the virtual
 * writeFiles, and only then starts the shell, so a subclass can add, replace or remove files
 * before anything reads them. startShell can be called again after files change, which builds a
 * fresh shell over the same directory. Message boxes raised while the shell is built are collected
 * in seen.
 */
#pragma once

// A station of its own made in a test: its sections, two plans and markers.

#include "app/Shell.h"
#include "plan/PlanLayout.h"
#include "plan/PlanWindow.h"
#include "sections/ReviewWindow.h"
#include "tests/support/Menus.h"
#include "tests/support/Modal.h"
#include "tests/support/Station.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"
#include "ui/ClickLabel.h"
#include "ui/Picture.h"
#include "ui/WinColor.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace plan_test {

// Menu caption padded with trailing spaces; tests pass it, spaces included, as the first caption
// of every menu path.
inline const QString tablice = QStringLiteral("TABLICE    ");
// Each layout is a semicolon-separated list of name, type letter and width, and the field order
// fixes the value order in each row: a plans row is NR, NAZWA, PLIK, X, Y, KOLOR.
inline const char* const plansLayoutText = "NR N 2; NAZWA C 20; PLIK C 40; X N 5; Y N 5; KOLOR N 10";
inline const char* const markersLayoutText = "PLAN N 2; ODCINEK C 10; X N 5; Y N 5";

// A picture whose pixels differ from place to place, so a moved marker or
// picture changes a grab.
inline void writePicture(const QString& path, QSize size, const char* format)
{
    // Red is x*7, green y*5 and blue x+y, each cut to its low eight bits so they wrap: pixel (40,
    // 30) is (24, 150, 70).
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, (x + y) & 0xFF));
    }
    // ASSERT_TRUE in a void helper returns only from this helper on failure; the calling test
    // still records the failure.
    ASSERT_TRUE(image.save(path, format));
}

inline void writePlans(const QString& dir, const std::vector<QVariantList>& rows)
{
    testing_support::writeTable(dir + QStringLiteral("/PLANY.DBF"), QString::fromLatin1(plansLayoutText), rows);
}

inline void writeMarkers(const QString& dir, const std::vector<QVariantList>& rows)
{
    testing_support::writeTable(dir + QStringLiteral("/ZNACZNIK.DBF"), QString::fromLatin1(markersLayoutText), rows);
}

// Gives the text of every action of the plans menu in menu order, for tests to compare with an
// expected list.
inline QStringList menuCaptions(plan::PlanWindow* plan)
{
    QStringList out;
    for (QAction* a : plan->plansMenu()->actions())
        out << a->text();
    return out;
}

// A station of its own: sections A1, A2, B1 and Łk3, plan "Głowica A" from
// a bitmap and "Głowica B" from a PNG, rows not in NR order.
class OwnStation : public ::testing::Test {
protected:
    // Row 1 names STACJA-A.BMP while the file is stacja-a.bmp, and the tests expect that picture
    // loaded, so the lookup of PLIK must ignore letter case.
    virtual void writeFiles()
    {
        writePicture(dir.file(QStringLiteral("stacja-a.bmp")), {300, 120}, "BMP");
        writePicture(dir.file(QStringLiteral("stacja-b.png")), {200, 90}, "PNG");
        writePlans(dir.path(),
                   {
                       {2, QStringLiteral("Głowica B"), QStringLiteral("stacja-b.png"), 10, 5, 13238013},
                       {1, QStringLiteral("Głowica A"), QStringLiteral("STACJA-A.BMP"), 0, -10, 8585215},
                   });
        // Plan 1 holds A1 and A2 and plan 2 holds B1 and Łk3, interleaved in file order; the tests
        // expect each plan to show its own markers in this row order.
        writeMarkers(dir.path(),
                     {
                         {1, QStringLiteral("A1"), 50, 40},
                         {2, QStringLiteral("B1"), 30, 30},
                         {1, QStringLiteral("A2"), 100, 40},
                         {2, QStringLiteral("Łk3"), 60, 30},
                     });
    }

    void SetUp() override
    {
        // All four sections get the same values, so only the name tells one review from another.
        testing_support::writeStation(dir.path());
        std::vector<QVariantList> rows;
        for (const char* n : {"A1", "A2", "B1", "Łk3"})
            rows.push_back(testing_support::section(QString::fromUtf8(n), QStringLiteral("21"), 21, 5));
        testing_support::writeOdcinki(dir.path(), rows);
        writeFiles();
        // Starting last means the shell sees every file, including what writeFiles changed.
        startShell();
    }

    void startShell()
    {
        // Resetting first destroys any earlier shell before a new one is built over the same
        // directory; only the constructor runs inside withModals, so seen holds the boxes raised
        // while building.
        shell.reset();
        seen = testing_support::withModals([&] { shell = std::make_unique<app::Shell>(dir.path()); });
        shell->start();
        // plan is borrowed from the shell and goes stale when the shell is reset, so it is fetched
        // again on every start.
        plan = shell->planWindow();
    }

    // The shipped plans' pictures, at their sizes, in place of the fixture's.
    void writeShippedPictures()
    {
        QFile::remove(dir.file(QStringLiteral("kzn1.bmp")));
        QFile::remove(dir.file(QStringLiteral("kzn.bmp")));
        // The two pictures are written at 1185 × 498 and 1166 × 422.
        writePicture(dir.file(QStringLiteral("kzn1.bmp")), {1185, 498}, "BMP");
        writePicture(dir.file(QStringLiteral("kzn.bmp")), {1166, 422}, "BMP");
    }

    // Each of the shipped plans as the window draws it, chosen from the menu.
    std::vector<QImage> grabShippedPlans()
    {
        // A fixed window size makes grabs taken in two different shells cover the same canvas
        // area, so they can be compared pixel for pixel.
        plan->showNormal();
        plan->resize(1300, 600);
        std::vector<QImage> out;
        for (const char* p : {"Kzn 1", "Kzn"}) {
            testing_support::chooseMenu(plan, {tablice, QString::fromLatin1(p)});
            // Lets the plan switch take effect before the canvas is grabbed.
            QApplication::processEvents();
            out.push_back(plan->canvas()->grab().toImage());
        }
        return out;
    }

    std::vector<QRect> visibleMarkers() const
    {
        std::vector<QRect> out;
        // Markers are numbered from 1 to markerCount inclusive; only the visible ones are kept, in
        // number order.
        for (int n = 1; n <= plan->markerCount(); ++n) {
            if (plan->marker(n)->isVisible())
                out.push_back(plan->marker(n)->geometry());
        }
        return out;
    }
    QStringList seenTexts() const
    {
        QStringList out;
        for (const auto& s : seen)
            out << s.text;
        return out;
    }
    // The section name the review window shows, read from its label named DBText1.
    QString reviewName() const { return shell->reviewWindow()->findChild<QLabel*>(QStringLiteral("DBText1"))->text(); }

    testing_support::TempDir dir;
    std::vector<testing_support::SeenModal> seen;
    std::unique_ptr<app::Shell> shell;
    plan::PlanWindow* plan = nullptr;
};

} // namespace plan_test
