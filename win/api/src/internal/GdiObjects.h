// GDI objects and their handles.
//
// Every GDI object (pen, brush, font, bitmap, device context) lives in one
// process-wide handle table. A handle is an encoded slot index and
// generation, never a pointer, so a stale or made-up handle is recognised and
// refused instead of being dereferenced. Lookups hand out shared pointers: an
// object deleted on one thread while another thread draws with it stays alive
// until that drawing ends.
#pragma once

#include <windows.h>

#include "internal/GdiCanvas.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace winapi::internal {

enum class GdiKind : uint8_t { Pen = 1, Brush = 2, Font = 3, Bitmap = 4, Dc = 5 };

class GdiObject {
public:
    explicit GdiObject(GdiKind kind) : m_kind(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    GdiKind Kind() const { return m_kind; }
    HGDIOBJ Handle() const { return m_handle; }
    // Stock objects and system-colour brushes: DeleteObject leaves them alone.
    bool IsStock() const { return m_stock; }
    // Device contexts whose current state selects this object; Windows
    // refuses to delete a selected object.
    int SelectionCount() const { return m_selections.load(); }
    void AddSelection() { ++m_selections; }
    void RemoveSelection() { --m_selections; }

private:
    friend class GdiHandleTable;
    GdiKind m_kind;
    HGDIOBJ m_handle = nullptr;
    bool m_stock = false;
    std::atomic<int> m_selections{0};
};

class PenObject : public GdiObject {
public:
    PenObject(UINT style, int width, COLORREF color)
        : GdiObject(GdiKind::Pen), m_style(style), m_width(width), m_color(color) {}
    UINT Style() const { return m_style; }
    int Width() const { return m_width; }
    COLORREF Color() const { return m_color; }

private:
    UINT m_style;
    int m_width;
    COLORREF m_color;
};

class BrushObject : public GdiObject {
public:
    BrushObject(UINT style, COLORREF color) : GdiObject(GdiKind::Brush), m_style(style), m_color(color) {}
    UINT Style() const { return m_style; }
    COLORREF Color() const { return m_color; }
    bool IsHollow() const { return m_style == BS_NULL; }

private:
    UINT m_style;
    COLORREF m_color;
};

class FontRealization;

class FontObject : public GdiObject {
public:
    explicit FontObject(const LOGFONTW& logfont) : GdiObject(GdiKind::Font), m_logfont(logfont) {}
    // Drops its realizations under the font engine's lock (FreeType faces
    // must not be released while another thread uses the library).
    ~FontObject() override;
    const LOGFONTW& Logfont() const { return m_logfont; }

    // The realizations this font used last: at scale 1 (for measuring) and
    // at the last other scale, so that repeated drawing skips the engine's
    // cache lookups. Guarded by the font engine's lock.
    struct CachedRealization {
        std::shared_ptr<FontRealization> realization;
        double scaleX = 0.0;
        double scaleY = 0.0;
    };
    CachedRealization& RealizationSlot(bool scaled) const { return m_cached[scaled ? 1 : 0]; }

private:
    LOGFONTW m_logfont;
    mutable CachedRealization m_cached[2];
};

// A bitmap: a DIB section (created by CreateDIBSection, its pixels reachable
// by the caller) or the 1 by 1 monochrome bitmap that a new memory DC holds.
class BitmapObject : public GdiObject {
public:
    // `header` has been validated by the caller (see DibFormat).
    BitmapObject(const BITMAPINFOHEADER& header, const RGBQUAD* colors, int colorCount, bool dibSection);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitsPerPixel() const { return m_bitsPerPixel; }
    int Stride() const { return m_stride; }
    bool IsTopDown() const { return m_topDown; }
    bool IsDibSection() const { return m_dibSection; }
    uint8_t* Bits() { return m_bits.get(); }
    const uint8_t* Bits() const { return m_bits.get(); }
    const BITMAPINFOHEADER& Header() const { return m_header; }
    const std::vector<RGBQUAD>& Colors() const { return m_colors; }

    // The pixels as a drawing target (rows top-down); not drawable for
    // fewer than 16 bits per pixel.
    Canvas GetCanvas();
    // The pixels as a source image.
    SourceImage GetSource() const;

private:
    BITMAPINFOHEADER m_header;
    int m_width;
    int m_height;
    int m_bitsPerPixel;
    int m_stride;
    bool m_topDown;
    bool m_dibSection;
    std::vector<RGBQUAD> m_colors;
    std::unique_ptr<uint8_t[]> m_bits;
};

class GdiHandleTable {
public:
    static GdiHandleTable& Instance();

    HGDIOBJ Insert(std::shared_ptr<GdiObject> object, bool stock = false);
    std::shared_ptr<GdiObject> Find(HGDIOBJ handle) const;
    // Removes the object from the table (its handle becomes invalid).
    bool Remove(HGDIOBJ handle);

    template <class T>
    std::shared_ptr<T> FindAs(HGDIOBJ handle, GdiKind kind) const {
        std::shared_ptr<GdiObject> object = Find(handle);
        if (!object || object->Kind() != kind) return nullptr;
        return std::static_pointer_cast<T>(std::move(object));  // no second count of the reference
    }

private:
    struct Slot {
        std::shared_ptr<GdiObject> object;
        uint32_t generation = 0;
    };
    bool Decode(HGDIOBJ handle, size_t& index, uint32_t& generation) const;

    mutable std::mutex m_mutex;
    std::vector<Slot> m_slots;
    std::vector<size_t> m_freeSlots;
};

inline std::shared_ptr<PenObject> FindPen(HGDIOBJ h) {
    return GdiHandleTable::Instance().FindAs<PenObject>(h, GdiKind::Pen);
}
// A brush handle or a system colour value (HBRUSH)(COLOR_xxx + 1).
std::shared_ptr<BrushObject> FindBrush(HGDIOBJ h);
inline std::shared_ptr<FontObject> FindFont(HGDIOBJ h) {
    return GdiHandleTable::Instance().FindAs<FontObject>(h, GdiKind::Font);
}
inline std::shared_ptr<BitmapObject> FindBitmap(HGDIOBJ h) {
    return GdiHandleTable::Instance().FindAs<BitmapObject>(h, GdiKind::Bitmap);
}

// Stock objects, made on first use and never deleted.
std::shared_ptr<GdiObject> StockObject(int index);
std::shared_ptr<BrushObject> SysColorBrush(int index);
COLORREF SysColor(int index);

// The logical fonts behind SYSTEM_FONT and DEFAULT_GUI_FONT.
LOGFONTW SystemFontLogfont();
LOGFONTW DefaultGuiFontLogfont();

}  // namespace winapi::internal
