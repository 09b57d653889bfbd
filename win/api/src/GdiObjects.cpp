/*
 * Holds the storage behind GDI handles: bitmaps with their pixels, the table that turns handles
 * into objects, and the shared stock objects and system colour brushes. Insert gives an object a
 * handle built from its slot, a generation and its kind; Find and Remove take that handle apart
 * and accept it only if all three still match. The table owns one reference to each object, and
 * its slots are guarded by a mutex. Stock objects are created together on first use and enter the
 * same table, marked as stock. FindBrush joins both worlds by accepting small colour values as
 * well as handles.
 */
#include "internal/GdiObjects.h"

#include "internal/DibFormat.h"

#include <array>
#include <cstring>

namespace winapi::internal {

// ---------------------------------------------------------------------------
// Bitmaps

BitmapObject::BitmapObject(const BITMAPINFOHEADER& header, const RGBQUAD* colors, int colorCount,
                           bool dibSection)
    : GdiObject(GdiKind::Bitmap), m_header(header), m_dibSection(dibSection) {
    // Size, stride and orientation come from the layout worked out by DescribeDib, so both views
    // below and the allocation rest on the same figures.
    DibLayout layout;
    DescribeDib(header, layout);
    m_width = layout.width;
    m_height = layout.height;
    m_bitsPerPixel = layout.bitsPerPixel;
    m_stride = layout.stride;
    m_topDown = layout.topDown;
    // The stored header is brought into line with what is really held: the computed image size,
    // and the plain header size whatever the caller's biSize said.
    m_header.biSizeImage = static_cast<DWORD>(layout.imageSize);
    m_header.biSize = sizeof(BITMAPINFOHEADER);
    if (colors != nullptr && colorCount > 0) m_colors.assign(colors, colors + colorCount);
    // The table gets exactly the length the layout asks for: 3 colours given where 16 are needed
    // are followed by 13 black ones, and surplus colours are cut off.
    m_colors.resize(static_cast<size_t>(layout.colorCount), RGBQUAD{0, 0, 0, 0});
    // Zero-initialised, as the pixels of a new DIB section are.
    m_bits = std::make_unique<uint8_t[]>(layout.imageSize);
}

// Gives a view for drawing in which row 0 is the top of the picture, whatever the order in memory.
// It points into m_bits and must not outlive the bitmap.
Canvas BitmapObject::GetCanvas() {
    Canvas canvas;
    // Below 16 bits a pixel is a palette index, not a colour; the canvas is returned without any
    // pixels attached.
    if (m_bitsPerPixel < 16) return canvas;
    canvas.width = m_width;
    canvas.height = m_height;
    canvas.bitsPerPixel = m_bitsPerPixel;
    if (m_topDown) {
        canvas.origin = m_bits.get();
        canvas.stride = m_stride;
    } else {
        // Bottom-up images keep their top row last, so the view starts there and steps backwards.
        // With a stride of 8 and a height of 3 the rows begin at bytes 16, 8 and 0.
        canvas.origin = m_bits.get() + static_cast<ptrdiff_t>(m_stride) * (m_height - 1);
        canvas.stride = -static_cast<ptrdiff_t>(m_stride);
    }
    return canvas;
}

// The reading counterpart of GetCanvas. It has no lower limit on depth, because the colour table
// goes along to translate palette indices.
SourceImage BitmapObject::GetSource() const {
    SourceImage image;
    image.width = m_width;
    image.height = m_height;
    image.bitsPerPixel = m_bitsPerPixel;
    if (m_topDown) {
        image.origin = m_bits.get();
        image.stride = m_stride;
    } else {
        image.origin = m_bits.get() + static_cast<ptrdiff_t>(m_stride) * (m_height - 1);
        image.stride = -static_cast<ptrdiff_t>(m_stride);
    }
    image.colors = m_colors.empty() ? nullptr : m_colors.data();
    image.colorCount = static_cast<int>(m_colors.size());
    return image;
}

// ---------------------------------------------------------------------------
// Handle table
//
// Handle value: generation << 32 | (slot index + 1) << 8 | kind. Values below
// 256 never occur, so the system-colour brush values (HBRUSH)(COLOR_xxx + 1)
// cannot collide with a real handle.

GdiHandleTable& GdiHandleTable::Instance() {
    static GdiHandleTable* table = new GdiHandleTable();  // never destroyed: used from static destructors
    return *table;
}

// The object must not be null, as its kind becomes part of the handle.
HGDIOBJ GdiHandleTable::Insert(std::shared_ptr<GdiObject> object, bool stock) {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t index;
    // Freed slots are reused before the table grows, the most recently freed first, so old handles
    // to a slot soon meet a new object; the generation keeps them apart.
    if (!m_freeSlots.empty()) {
        index = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        index = m_slots.size();
        m_slots.emplace_back();
    }
    Slot& slot = m_slots[index];
    slot.generation = (slot.generation + 1) & 0x7FFFFFFFu;
    // The generation wraps within 31 bits and skips 0, which is the value of a slot not yet used.
    // A handle's upper half is therefore never zero.
    if (slot.generation == 0) slot.generation = 1;
    // The first object in slot 0 gets 0x100000100 plus its kind; after a removal the next one
    // there gets 0x200000100 plus its kind.
    const uintptr_t value = (uintptr_t{slot.generation} << 32) | (uintptr_t{index + 1} << 8) |
                            static_cast<uintptr_t>(object->Kind());
    object->m_handle = reinterpret_cast<HGDIOBJ>(value);
    object->m_stock = stock;
    slot.object = std::move(object);
    // `object` has been moved from, so the handle is read through the slot.
    return slot.object->m_handle;
}

// Only splits the value, without touching the slots, so it needs no lock; the caller must still
// check the index and the generation.
bool GdiHandleTable::Decode(HGDIOBJ handle, size_t& index, uint32_t& generation) const {
    const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    const uintptr_t slotPart = (value >> 8) & 0xFFFFFFu;
    // Slot numbers are stored plus one, so 0 marks null and every value below 256 as no handle.
    if (slotPart == 0) return false;
    index = slotPart - 1;
    generation = static_cast<uint32_t>(value >> 32);
    return true;
}

// The result shares ownership, so the object stays valid for the caller even if another thread
// removes the handle meanwhile.
std::shared_ptr<GdiObject> GdiHandleTable::Find(HGDIOBJ handle) const {
    size_t index;
    uint32_t generation;
    if (!Decode(handle, index, generation)) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (index >= m_slots.size()) return nullptr;
    const Slot& slot = m_slots[index];
    if (slot.generation != generation || !slot.object) return nullptr;
    // Comparing the whole value also rejects a handle with the right slot and generation but a
    // different kind byte.
    if (slot.object->Handle() != handle) return nullptr;
    return slot.object;
}

bool GdiHandleTable::Remove(HGDIOBJ handle) {
    size_t index;
    uint32_t generation;
    if (!Decode(handle, index, generation)) return false;
    // Declared outside the block so that the last reference may go after the mutex is released; a
    // destructor that came back to the table would otherwise lock the same mutex twice.
    std::shared_ptr<GdiObject> removed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (index >= m_slots.size()) return false;
        Slot& slot = m_slots[index];
        if (slot.generation != generation || !slot.object || slot.object->Handle() != handle) return false;
        removed = std::move(slot.object);
        slot.object.reset();
        // The slot keeps its generation, and Insert raises it on reuse. Until then the empty
        // object pointer makes the old handle fail.
        m_freeSlots.push_back(index);
    }
    return true;  // `removed` dies outside the lock
}

// ---------------------------------------------------------------------------
// System colours (the standard Windows 10 scheme)

namespace {

constexpr int kSysColorCount = COLOR_MENUBAR + 1;

// The position is the COLOR_xxx index, so the order must not change and the unused index needs its
// filler.
constexpr std::array<COLORREF, kSysColorCount> kSysColors = {
    RGB(200, 200, 200),  // COLOR_SCROLLBAR
    RGB(0, 0, 0),        // COLOR_BACKGROUND
    RGB(153, 180, 209),  // COLOR_ACTIVECAPTION
    RGB(191, 205, 219),  // COLOR_INACTIVECAPTION
    RGB(240, 240, 240),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(100, 100, 100),  // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(0, 0, 0),        // COLOR_CAPTIONTEXT
    RGB(180, 180, 180),  // COLOR_ACTIVEBORDER
    RGB(244, 247, 252),  // COLOR_INACTIVEBORDER
    RGB(171, 171, 171),  // COLOR_APPWORKSPACE
    RGB(0, 120, 215),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(240, 240, 240),  // COLOR_BTNFACE
    RGB(160, 160, 160),  // COLOR_BTNSHADOW
    RGB(109, 109, 109),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(105, 105, 105),  // COLOR_3DDKSHADOW
    RGB(227, 227, 227),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(0, 0, 0),        // 25, unused
    RGB(0, 102, 204),    // COLOR_HOTLIGHT
    RGB(185, 209, 234),  // COLOR_GRADIENTACTIVECAPTION
    RGB(215, 228, 242),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 120, 215),    // COLOR_MENUHILIGHT
    RGB(240, 240, 240),  // COLOR_MENUBAR
};

LOGFONTW MakeLogfont(LONG height, LONG weight, const wchar_t* face) {
    LOGFONTW lf;
    std::memset(&lf, 0, sizeof(lf));
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    // The structure was cleared and one character is left over, so the face name ends in a zero
    // however long `face` is.
    std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// Entries of `objects` that the constructor does not assign stay null, and StockObject passes that
// null on.
struct StockTable {
    std::array<std::shared_ptr<GdiObject>, DC_PEN + 1> objects;
    std::array<std::shared_ptr<BrushObject>, kSysColorCount> sysBrushes;

    StockTable() {
        auto brush = [](UINT style, COLORREF c) { return std::make_shared<BrushObject>(style, c); };
        auto pen = [](UINT style, COLORREF c) { return std::make_shared<PenObject>(style, 1, c); };
        objects[WHITE_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255));
        objects[LTGRAY_BRUSH] = brush(BS_SOLID, RGB(192, 192, 192));
        objects[GRAY_BRUSH] = brush(BS_SOLID, RGB(128, 128, 128));
        objects[DKGRAY_BRUSH] = brush(BS_SOLID, RGB(64, 64, 64));
        objects[BLACK_BRUSH] = brush(BS_SOLID, RGB(0, 0, 0));
        objects[NULL_BRUSH] = brush(BS_NULL, 0);
        objects[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
        objects[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
        objects[NULL_PEN] = pen(PS_NULL, 0);
        const LOGFONTW system = SystemFontLogfont();
        const LOGFONTW gui = DefaultGuiFontLogfont();
        const LOGFONTW fixed = MakeLogfont(16, FW_NORMAL, L"DejaVu Sans Mono");
        objects[OEM_FIXED_FONT] = std::make_shared<FontObject>(fixed);
        objects[ANSI_FIXED_FONT] = std::make_shared<FontObject>(fixed);
        objects[ANSI_VAR_FONT] = std::make_shared<FontObject>(gui);
        objects[SYSTEM_FONT] = std::make_shared<FontObject>(system);
        objects[DEVICE_DEFAULT_FONT] = std::make_shared<FontObject>(system);
        objects[SYSTEM_FIXED_FONT] = std::make_shared<FontObject>(fixed);
        objects[DEFAULT_GUI_FONT] = std::make_shared<FontObject>(gui);
        // Registration gives the objects their handles, so it must follow the assignments; null
        // entries are skipped because Insert reads the object's kind.
        for (auto& object : objects)
            if (object) GdiHandleTable::Instance().Insert(object, true);
        for (int i = 0; i < kSysColorCount; ++i) {
            sysBrushes[i] = brush(BS_SOLID, kSysColors[i]);
            GdiHandleTable::Instance().Insert(sysBrushes[i], true);
        }
    }
};

// Built on the first request, when the constructor also fills the handle table. The constructor
// must not call Stock() itself, directly or through a helper, as the static is still being
// initialised.
StockTable& Stock() {
    static StockTable* table = new StockTable();  // stock objects live for the whole process
    return *table;
}

}  // namespace

LOGFONTW SystemFontLogfont() {
    return MakeLogfont(16, FW_BOLD, L"DejaVu Sans");
}

// A negative height measures the characters themselves, a positive one, as in SystemFontLogfont,
// the whole cell including internal leading.
LOGFONTW DefaultGuiFontLogfont() {
    return MakeLogfont(-12, FW_NORMAL, L"DejaVu Sans");
}

std::shared_ptr<GdiObject> StockObject(int index) {
    if (index < 0 || index >= static_cast<int>(Stock().objects.size())) return nullptr;
    return Stock().objects[static_cast<size_t>(index)];
}

// These brushes are kept apart from the numbered stock objects because the two index ranges
// overlap.
std::shared_ptr<BrushObject> SysColorBrush(int index) {
    if (index < 0 || index >= kSysColorCount) return nullptr;
    return Stock().sysBrushes[static_cast<size_t>(index)];
}

COLORREF SysColor(int index) {
    if (index < 0 || index >= kSysColorCount) return 0;
    return kSysColors[static_cast<size_t>(index)];
}

// Values 1 to kSysColorCount mean a colour index plus one: 6 gives index 5, COLOR_WINDOW. 0 is
// left out so that a null handle is not taken for a colour. Everything else must be a real handle
// of brush kind.
std::shared_ptr<BrushObject> FindBrush(HGDIOBJ h) {
    const uintptr_t value = reinterpret_cast<uintptr_t>(h);
    if (value >= 1 && value <= static_cast<uintptr_t>(kSysColorCount))
        return SysColorBrush(static_cast<int>(value) - 1);
    return GdiHandleTable::Instance().FindAs<BrushObject>(h, GdiKind::Brush);
}

}  // namespace winapi::internal
