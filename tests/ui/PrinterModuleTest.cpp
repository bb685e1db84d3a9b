/*
 * Checks that ui::PrinterModule tries the given file paths in order, so that load() returns a
 * non-null result for the first file that loads, or throws data::Failure with code NotFound naming
 * what failed. The cases use the module built for tests, a path with no file, and a file holding
 * plain text that is no library.
 */
#include "ui/PrinterModule.h"
#include "data/Failure.h"
#include "tests/support/PrinterModule.h"
#include "tests/support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The module is looked for in the places given, in their order; the first
// one there is loaded, or its failure named; none there names the first.
TEST(PrinterModule, LoadsTheFirstOneThereOrSaysWhichAndWhy)
{
    testing_support::TempDir dir;
    dir.write(QStringLiteral("zepsuty.so"), "not a library");
    // The first file of the test support module is a known good library to load.
    const QString built = testing_support::printerModule().files().constFirst();
    const QString missing = dir.file(QStringLiteral("brak.so"));
    const QString broken = dir.file(QStringLiteral("zepsuty.so"));
    // Each expected failure message starts with this text, followed by the native path and either
    // a fixed reason or the loader's.
    const QString prefix = QStringLiteral("Nie można wczytać modułu drukowania ");

    struct Case {
        const char* name;
        QStringList files;
        QString failure; // empty: it loads; ending in ": ", the loader's reason follows
    };
    const Case cases[] = {
        {"the built module", {built}, {}},
        {"a missing place before it", {missing, built}, {}},
        {"nowhere", {missing}, prefix + QDir::toNativeSeparators(missing) + QStringLiteral(": brak pliku")},
        {"no place at all", {}, prefix + QStringLiteral(": brak pliku")},
        {"not a library, before the built one", {broken, built}, prefix + QDir::toNativeSeparators(broken) + ": "},
    };
    for (const Case& c : cases) {
        // Each failed expectation below reports which case it came from.
        SCOPED_TRACE(c.name);
        const ui::PrinterModule printers(c.files);
        if (c.failure.isEmpty()) {
            EXPECT_NE(printers.load(), nullptr);
            continue;
        }
        try {
            printers.load();
            ADD_FAILURE() << "loaded";
        } catch (const data::Failure& failure) {
            EXPECT_EQ(failure.code(), data::Failure::Code::NotFound);
            // A message ending in ": " marks a case whose tail comes from the loader, so the
            // actual message must start with it and be longer.
            if (c.failure.endsWith(QLatin1String(": "))) {
                EXPECT_TRUE(failure.message().startsWith(c.failure)) << failure.message().toStdString();
                EXPECT_GT(failure.message().size(), c.failure.size());
            } else {
                EXPECT_EQ(failure.message(), c.failure);
            }
        }
    }
}

} // namespace
