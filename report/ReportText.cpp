/*
 * Formats report dates and times from local time, picks a component's font after capping its cell
 * by the settings, and reads colours from the settings. Dates use fixed month abbreviations, so
 * the output does not depend on the process locale.
 */
#include "report/ReportText.h"

#include "geometry/Settings.h"
#include "geometry/TextRoutines.h"
#include "platform/NumberText.h"
#include "report/ViewComponent.h"

namespace {

// strftime would follow LC_TIME, which the GUI takes from the environment.
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool LocalTime(std::time_t time, std::tm& out)
{
    return localtime_r(&time, &out) != nullptr;
}

} // namespace

std::string FormatReportDate(std::time_t time)
{
    std::tm t{};
    // A month outside 0..11 would index past kMonths, so such a result, like a failed conversion,
    // gives an empty string.
    if (!LocalTime(time, t) || t.tm_mon < 0 || t.tm_mon > 11)
        return {};
    return FormatText("%02d %s %d", t.tm_mday, kMonths[t.tm_mon], t.tm_year + 1900);
}

std::string FormatReportTime(std::time_t time)
{
    std::tm t{};
    if (!LocalTime(time, t))
        return {};
    return FormatText("%02d:%02d", t.tm_hour, t.tm_min);
}

CDrawFont SelectReportFont(CDrawContext& dc, int height, int width, DrawSize& size)
{
    // The fitting font is chosen for height and width as GetFontSize leaves them for this
    // resolution.
    GetFontSize(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY), height, width);
    return CViewComponent::SelectFittingFont(dc, height, width, size);
}

DrawColor GetSettingColor(const char* key, DrawColor defaultColor)
{
    return static_cast<DrawColor>(GetSettingInt("Sorvi", key, static_cast<int>(defaultColor)));
}
