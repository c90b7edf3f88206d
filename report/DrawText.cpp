/*
 * Turns a CDrawFont's pixel cell into a Qt font. The face is probed at 1000 pixels to learn its
 * cell-to-em ratio, the em size that gives the requested cell is made, and vertical and horizontal
 * scales correct what rounding and the requested average width leave. Cells are cached by face,
 * height, width and weight, so fonts differing only in escapement share one cell. Text is decoded
 * as UTF-8, with a Latin-1 fallback, before Qt measures its advance.
 */
#include "report/DrawText.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QList>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "report/QtFontCell.h"

namespace {

// A cell below one pixel is no font size; such requests get the default cell.
constexpr int DefaultCellHeight = 16;
// Fonts are made at a size large enough that the cell-to-em ratio is exact.
constexpr int ProbePixelSize = 1000;

QFont MakeQFont(const std::string& face, int pixelSize, int weight)
{
    QFont font(QString::fromStdString(ReportFontFamily(face)));
    font.setPixelSize(pixelSize);
    // Weight below 1 becomes 400, above 1000 becomes 1000.
    font.setWeight(static_cast<QFont::Weight>(weight < 1 ? 400 : weight > 1000 ? 1000 : weight));
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

QtFontCell MakeCell(const CDrawFont& request)
{
    QtFontCell cell;
    cell.cellHeight = request.height >= 1 ? request.height : DefaultCellHeight;

    const QFontMetricsF probe(MakeQFont(request.face, ProbePixelSize, request.weight));
    const double cellPerEm = probe.height() / ProbePixelSize;
    // For example, a probe height of 1150 at 1000 pixels gives cellPerEm 1.15, and a 16-pixel cell
    // then asks for an em of lround(13.9) = 14 pixels, never less than 1.
    const int em = std::max(1, static_cast<int>(std::lround(cell.cellHeight / cellPerEm)));
    cell.font = MakeQFont(request.face, em, request.weight);

    const QFontMetricsF metrics(cell.font);
    // The made font's height rarely equals the cell exactly; scaleY stretches drawing so the cell
    // is met, for example 16 / 16.1.
    cell.scaleY = cell.cellHeight / metrics.height();
    // The average width of a fixed-pitch face is the advance of every character.
    const double average = QFontInfo(cell.font).fixedPitch() ? metrics.horizontalAdvance(QChar('M'))
                                                             : metrics.averageCharWidth();
    // A requested width stretches horizontally to reach that average; without one (or with a zero
    // average) scaleX equals scaleY, so the face keeps its proportions.
    cell.scaleX = request.width >= 1 && average > 0.0 ? request.width / average : cell.scaleY;
    cell.ascent = static_cast<int>(std::lround(metrics.ascent() * cell.scaleY));
    return cell;
}

} // namespace

const QtFontCell& GetQtFontCell(const CDrawFont& font)
{
    using Key = std::tuple<std::string, int, int, int>;
    static std::map<Key, QtFontCell> cells;
    const Key key{font.face, font.height, font.width, font.weight};
    if (auto it = cells.find(key); it != cells.end())
        return it->second;
    // Printer fitting tries many sizes; the cache stays small all the same.
    if (cells.size() > 512)
        cells.clear();
    return cells.emplace(key, MakeCell(font)).first->second;
}

QString DecodeDrawText(std::string_view text)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString decoded = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    // The decoder is stateless, so one invalid sequence anywhere makes the whole text Latin-1.
    if (utf8.hasError())
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    return decoded;
}

DrawSize MeasureDrawText(const CDrawFont& font, std::string_view text)
{
    const QtFontCell& cell = GetQtFontCell(font);
    // Empty text has zero width but still the full cell height.
    if (text.empty())
        return {0, cell.cellHeight};
    const QFontMetricsF metrics(cell.font);
    const double advance = metrics.horizontalAdvance(DecodeDrawText(text));
    return {static_cast<int>(std::lround(advance * cell.scaleX)), cell.cellHeight};
}

int DrawTextLength(std::string_view text)
{
    // Counts code points, so a character outside the BMP counts once, not as two UTF-16 units.
    return static_cast<int>(DecodeDrawText(text).toUcs4().size());
}

std::string ReportFontFamily(const std::string& face)
{
    if (face == "Courier New")
        return "Liberation Mono";
    return face;
}

std::string ResolvedFontFamily(const std::string& face)
{
    return QFontInfo(MakeQFont(face, 20, 400)).family().toStdString();
}
