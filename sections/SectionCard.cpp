/*
 * Renders a SectionCard as rich text: a heading with the section's name, a two-column table of
 * data lines, the neighbour list, then the module lines beside a stripe in the frequency's colour.
 * Every text goes through cell, which escapes it, so only fixed tags and style literals reach the
 * HTML unescaped.
 */
#include "sections/SectionCard.h"

namespace sections {

namespace {

// The style string is inserted raw, so callers pass only literals; the text is always escaped.
QString cell(const QString& text, const char* style = "")
{
    return QStringLiteral("<td style=\"%1\">%2</td>").arg(QString::fromLatin1(style), text.toHtmlEscaped());
}

QString captionCell(const QString& caption)
{
    // Trimmed, so a caption padded with spaces for the window prints without them.
    return cell(caption.trimmed(), "font-weight: bold; padding-right: 16px;");
}

QString lines(const std::vector<SectionCard::Line>& all)
{
    QString out = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"4\">");
    for (const SectionCard::Line& line : all)
        out += QStringLiteral("<tr>") + captionCell(line.caption) + cell(line.value) + QStringLiteral("</tr>");
    return out + QStringLiteral("</table>");
}

} // namespace

QString SectionCard::html() const
{
    QString out = QStringLiteral("<h1>%1%2</h1>").arg(sectionCaption.toHtmlEscaped(), section.toHtmlEscaped());
    out += lines(data);
    out += QStringLiteral("<h3>%1</h3>").arg(neighboursCaption.trimmed().toHtmlEscaped());
    // An empty list prints a single dash instead of an empty table.
    if (neighbours.empty()) {
        out += QStringLiteral("<p>—</p>");
    } else {
        out += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"4\">");
        for (const Neighbour& n : neighbours)
            out += QStringLiteral("<tr>") + cell(n.section, "padding-right: 24px;") + captionCell(eotCaption)
                + cell(n.eot) + QStringLiteral("</tr>");
        out += QStringLiteral("</table>");
    }
    out += QStringLiteral("<h3>%1</h3>").arg(QStringLiteral("Zespoły MER"));
    // An eight-pixel cell filled with the colour's #rrggbb name stands as a stripe left of the
    // module lines.
    out += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\"><tr><td style=\"background-color: %1;\" "
                          "width=\"8\"></td><td>")
               .arg(colour.name());
    out += lines(modules);
    return out + QStringLiteral("</td></tr></table>");
}

} // namespace sections
