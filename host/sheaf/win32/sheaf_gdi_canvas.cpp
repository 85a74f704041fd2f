/*
 * Draws lines, filled polygons and text through GDI on a device context that the caller supplies.
 * The constructor saves the context's state and sets the modes the drawing methods rely on; the
 * destructor restores it. Each drawing call converts its input to device integers or UTF-16,
 * creates its own pen, brush or font, and selects it for that call only. If the object cannot be
 * created, nothing is drawn.
 */
#include "sheaf/win32/sheaf_gdi_canvas.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const {
        if (object) ::DeleteObject(object);
    }
};
// The handle types are pointers, so stripping the pointer makes get() return the handle type
// itself.
template <typename Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;

// Selects an object for the length of one drawing call and puts the old one
// back, so the object can be deleted afterwards.
class SelectedObject {
  public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(::SelectObject(dc, object)) {}
    ~SelectedObject() {
        // SelectObject reports failure by null or HGDI_ERROR; then there is nothing to put back.
        if (old_ && old_ != HGDI_ERROR) ::SelectObject(dc_, old_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

  private:
    HDC dc_;
    HGDIOBJ old_;
};

COLORREF ToColorRef(SheafColor c) { return RGB(c.red, c.green, c.blue); }

// GDI takes 32-bit coordinates but draws reliably only within 2^27.
LONG ToDevice(double v) {
    constexpr double kLimit = 134217727.0;
    // NaN and infinity have no defined lround result, so they map to 0.
    if (!std::isfinite(v)) return 0;
    // Clamping comes first so the result fits a 32-bit LONG: 1e12 becomes 134217727. Halves round
    // away from zero, so -2.5 gives -3.
    return static_cast<LONG>(std::lround(std::clamp(v, -kLimit, kLimit)));
}

std::vector<POINT> ToPoints(std::span<const SheafDevicePoint> points) {
    std::vector<POINT> out;
    out.reserve(points.size());
    for (SheafDevicePoint p : points) out.push_back({ToDevice(p.x), ToDevice(p.y)});
    return out;
}

std::wstring Utf16(std::string_view utf8) {
    // The size must fit the int that the API takes, and the API treats a length of zero as an
    // error.
    if (utf8.empty() || utf8.size() > 0x7FFFFFFF) return {};
    const int size = static_cast<int>(utf8.size());
    // This call only measures. With an explicit length, n counts no terminator, and the second
    // call must use the same arguments to fill exactly n units.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (n <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
    return wide;
}

}  // namespace

CSheafGdiCanvas::CSheafGdiCanvas(HDC dc) : dc_(dc), savedState_(::SaveDC(dc)) {
    ::SetBkMode(dc_, TRANSPARENT);
    ::SetPolyFillMode(dc_, ALTERNATE);
    ::SetTextAlign(dc_, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
}

CSheafGdiCanvas::~CSheafGdiCanvas() {
    // SaveDC returns 0 on failure, which leaves no saved state to restore.
    if (savedState_ != 0) ::RestoreDC(dc_, savedState_);
}

void CSheafGdiCanvas::StrokePolyline(std::span<const SheafDevicePoint> points, SheafColor color,
                                     double width) {
    if (points.size() < 2) return;
    const double rounded = std::isfinite(width) ? std::round(width) : 0;
    GdiObject<HPEN> pen;
    // Widths that round to 1 or less, and those that are not finite, use pen width 0, which GDI
    // draws one pixel wide under any transform.
    if (rounded <= 1) {
        pen.reset(::CreatePen(PS_SOLID, 0, ToColorRef(color)));
    } else {
        LOGBRUSH brush{BS_SOLID, ToColorRef(color), 0};
        // The cap keeps the conversion to DWORD in range.
        const auto penWidth = static_cast<DWORD>(std::min(rounded, 1.0e6));
        pen.reset(::ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
                                 penWidth, &brush, 0, nullptr));
    }
    if (!pen) return;
    // Declared after the pen so that it is destroyed first: DeleteObject fails on a pen that is
    // still selected.
    SelectedObject selected(dc_, pen.get());
    const std::vector<POINT> device = ToPoints(points);
    // Long lines go in pieces that share their end points.
    constexpr std::size_t kPiece = 4000;
    // Stepping by one less than a piece repeats the joint. For 5000 points, the pieces cover 0 to
    // 3999 and 3999 to 4999; then start is 7998 and the loop ends.
    for (std::size_t start = 0; start + 1 < device.size(); start += kPiece - 1) {
        const std::size_t count = std::min(kPiece, device.size() - start);
        ::Polyline(dc_, device.data() + start, static_cast<int>(count));
    }
}

void CSheafGdiCanvas::FillPolygon(std::span<const SheafDevicePoint> points, SheafColor color) {
    if (points.size() < 3) return;
    GdiObject<HBRUSH> brush(::CreateSolidBrush(ToColorRef(color)));
    if (!brush) return;
    SelectedObject selectedBrush(dc_, brush.get());
    // A stock object needs no deletion, so it has no GdiObject around it.
    SelectedObject noOutline(dc_, ::GetStockObject(NULL_PEN));
    const std::vector<POINT> device = ToPoints(points);
    // A polygon without outline leaves out its right and bottom edge; the
    // null pen keeps filled areas from spreading by a pen's width instead.
    ::Polygon(dc_, device.data(), static_cast<int>(device.size()));
}

void CSheafGdiCanvas::DrawText(SheafDevicePoint baselineLeft, double height, std::string_view text,
                               SheafColor color) {
    const std::wstring wide = Utf16(text);
    if (wide.empty() || !std::isfinite(height)) return;
    // At least 1, because a height of 0 would make GDI choose its default size.
    const int pixels = static_cast<int>(std::clamp(std::lround(height), 1L, 32767L));
    // A negative height asks for the character height; a positive one would mean the cell height,
    // including internal leading.
    GdiObject<HFONT> font(::CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                        DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                        ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, L"Arial"));
    if (!font) return;
    SelectedObject selected(dc_, font.get());
    ::SetTextColor(dc_, ToColorRef(color));
    ::TextOutW(dc_, ToDevice(baselineLeft.x), ToDevice(baselineLeft.y), wide.data(),
               static_cast<int>(std::min<std::size_t>(wide.size(), 0x7FFFFFFF)));
}
