/*
 * Shared helpers for the entry-window tests: responders that answer modal windows as a person
 * would, two readers that turn a table file into one "value|value|..." string per record, and
 * helpers that click and type with real mouse and key events. Each responder checks a modal's
 * object name or text, and hands any other modal to the default answer. Because of that, one
 * responder can sit through a run that raises several boxes. The dbfread reader writes whole
 * floats without a fraction and drops trailing blanks.
 */
#include "tests/sections/EntryTestSupport.h"
#include "data/Station.h"
#include "tests/support/TempDir.h"

#include "data/Field.h"
#include "data/Table.h"
#include "tests/support/Dbfread.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <cmath>

namespace entry_test {

testing_support::Responder typeCode(const QString& code, CloseBy how)
{
    // The lambda captures code and how by value, so it stays usable after this call returns.
    return [code, how](QWidget* modal) {
        // A modal that is not the prompt gets its default answer, so a refusal box raised after a
        // wrong code is closed too.
        if (modal->objectName() != QStringLiteral("PasswordDlg")) {
            testing_support::answerDefault(modal);
            return;
        }
        // The code goes in key by key, so the box's own key handling, such as masking, sees every
        // character.
        auto* box = modal->findChild<QLineEdit*>(QStringLiteral("Password"));
        typeText(box, code);
        switch (how) {
        case CloseBy::Ok:
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
            break;
        case CloseBy::Enter: QTest::keyClick(box, Qt::Key_Return); break;
        case CloseBy::Cancel:
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("CancelBtn")), Qt::LeftButton);
            break;
        case CloseBy::Esc: QTest::keyClick(box, Qt::Key_Escape); break;
        // CloseBox calls close() directly, as the title bar's close button would, and uses no key
        // or button.
        case CloseBy::CloseBox: modal->close(); break;
        }
    };
}

testing_support::Responder answerDelete(bool ok)
{
    return [ok](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // A modal that is not a QMessageBox, or a box with other text, gets its default answer.
        if (!box || box->text() != QStringLiteral("Delete record?")) {
            testing_support::answerDefault(modal);
            return;
        }
        QTest::mouseClick(box->button(ok ? QMessageBox::Ok : QMessageBox::Cancel), Qt::LeftButton);
    };
}

QStringList rowsByDataSet(const QString& path, const std::vector<Column>& columns)
{
    // The station is opened on the file's own folder, with the platform's files.
    data::Station station(QFileInfo(path).absolutePath(), testing_support::platformFiles());
    data::Table table(station);
    table.setTableName(path);
    // The table is read-only, so reading it back for a check does not write to the file.
    table.setReadOnly(true);
    std::vector<data::Field*> fields;
    for (const Column& c : columns)
        fields.push_back(table.addField(QString::fromLatin1(c.name), c.kind, c.size));
    table.open();
    QStringList rows;
    for (; !table.eof(); table.next()) {
        // A table with no records gives an empty list here, even if eof() was not yet set.
        if (table.isEmpty())
            break;
        QStringList values;
        for (const data::Field* f : fields)
            values << f->asString();
        // For example, fields KTO "jan" and REKORD "1" make the row "jan|1".
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

namespace {

// Python writes a whole float as "12.0" (or "1e+16"): shown whole, as a data set shows it.
QString wholeAsInteger(const QString& number)
{
    bool ok = false;
    const double d = number.toDouble(&ok);
    // Only text with a point or an exponent counts as a float. "12.0" becomes "12" and "1e+16"
    // becomes "10000000000000000", while "12" and "12.5" are returned as they came.
    const bool floating = number.contains(QLatin1Char('.')) || number.contains(QLatin1Char('e'));
    return ok && floating && std::isfinite(d) && d == std::trunc(d) ? QString::number(qint64(d)) : number;
}

QString withoutTrailingSpace(QString text)
{
    // Only trailing blanks go; a leading blank stays, so " x" is kept as " x".
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

} // namespace

QStringList rowsByDbfread(const QString& path, const std::vector<Column>& columns, const QString& encoding)
{
    QStringList names;
    for (const Column& c : columns)
        names << QString::fromLatin1(c.name);
    QStringList rows;
    for (const testing_support::DbfreadRecord& r : testing_support::dbfreadRecords(path, names, encoding)) {
        if (r.deleted)
            continue;
        QStringList values;
        // The loop stops at the shorter of columns and values, so a record with fewer values gives
        // a shorter row and no read past its end.
        for (size_t i = 0; i < columns.size() && i < size_t(r.values.size()); ++i) {
            const QString v = r.values[qsizetype(i)].toString();
            // Text keeps its text apart from trailing blanks; other kinds pass through
            // wholeAsInteger first.
            values << withoutTrailingSpace(columns[i].kind == data::FieldKind::Text ? v : wholeAsInteger(v));
        }
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // ASCII goes as an ordinary key click. Any other character, for example "ż", goes as a key
        // event with Key_unknown that carries the character as its text.
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
    // processEvents lets queued work run before the caller checks the result.
    QApplication::processEvents();
}

} // namespace entry_test
