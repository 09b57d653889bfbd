// The whole-framework scenarios on which speed and memory are compared with
// other toolkits (see the scenario table kept with the project's shared
// benchmark notes). Usage: scenarios <name>|all; one line per scenario:
//
//   scenario=<name> <metric>=<value> ...
//
// Values are medians over repeated runs after a warm-up, timed with
// std::chrono::steady_clock; memory is stated as heap growth (mallinfo2).
//
// Each scenario is one function; they share the grid fixture: a host window
// of 1280 by 800 whose base item holds 100 rows of 1280 by 8, each holding
// 100 leaves of 12 by 8 side by side, each leaf painting its rectangle with
// a fill colour and a 1-pixel frame.
#include "core/CItem.h"
#include "host/CItemsWnd.h"
#include "platform/CRDibTools.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// ---- the grid fixture ------------------------------------------------------------------

class CGridLeaf : public CItem {
public:
    explicit CGridLeaf(COLORREF fill) : m_fill(fill) {}

    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        CRDibTools::DrawBoxFill(dib, itemRect, m_fill, GetColorDepth_f(), clip);
        CItem::OnDraw(dib, itemRect, clip);  // the modules, then the 1-pixel frame
    }

    void SetFill(COLORREF fill) {
        if (fill == m_fill) return;
        m_fill = fill;
        UpdateItem(false);
    }

private:
    COLORREF m_fill;
};

class CGrid {
public:
    static constexpr int kRows = 100, kColumns = 100, kRowHeight = 8, kLeafWidth = 12;
    static constexpr int kItems = kRows + kRows * kColumns;

    CGrid() {
        m_wnd.Create(nullptr, CRect(0, 0, 1280, 800), WS_POPUP | WS_VISIBLE, 0);
        m_base.SetDefaultDrawEnable(false);
        m_base.Create(&m_wnd);
        m_base.SetRect(CRect(0, 0, 1280, 800));
        // The fixture's own bookkeeping is allocated once, so that heap growth
        // measures the items alone.
        m_rows.reserve(kRows);
        m_leaves.reserve(kRows * kColumns);
    }
    CGrid(const CGrid&) = delete;
    CGrid& operator=(const CGrid&) = delete;
    ~CGrid() {
        Destroy();
        m_base.Destroy();
        m_wnd.DestroyWindow();
    }

    // Constructs and creates the 10,100 items.
    void Build() {
        CItemPtrArray rows;
        for (int r = 0; r < kRows; ++r) {
            m_rows.push_back(std::make_unique<CItem>());
            m_rows.back()->SetDefaultDrawEnable(false);
            rows.Add(m_rows.back().get());
        }
        m_base.CreateChildItems(rows);
        for (int r = 0; r < kRows; ++r) {
            CItem& row = *m_rows[r];
            row.SetRect(CRect(0, r * kRowHeight, 1280, (r + 1) * kRowHeight));
            CItemPtrArray leaves;
            for (int c = 0; c < kColumns; ++c) {
                m_leaves.push_back(std::make_unique<CGridLeaf>(RGB(40 + c, 80 + r, 160)));
                leaves.Add(m_leaves.back().get());
            }
            row.CreateChildItems(leaves);
            for (int c = 0; c < kColumns; ++c)
                leaves[c]->SetRect(CRect(c * kLeafWidth, 0, (c + 1) * kLeafWidth, kRowHeight));
        }
    }

    // Destroys the rows (and with them the leaves) and deletes every item.
    void Destroy() {
        for (auto& row : m_rows) row->Destroy();
        m_leaves.clear();
        m_rows.clear();
    }

    CItemsWnd& Window() { return m_wnd; }
    CItem& Base() { return m_base; }
    CGridLeaf& Leaf(int row, int column) { return *m_leaves[static_cast<size_t>(row) * kColumns + column]; }

private:
    CItemsWnd m_wnd;
    CItem m_base;
    std::vector<std::unique_ptr<CItem>> m_rows;
    std::vector<std::unique_ptr<CGridLeaf>> m_leaves;
};

// ---- scenarios --------------------------------------------------------------------------

struct CResult {
    std::vector<std::pair<std::string, double>> metrics;
    const char* memory = nullptr;  // how memory metrics were measured: "heap" or "rss"
};

CResult ScenarioTree() {
    constexpr int kRuns = 15;
    CGrid grid;
    grid.Build();  // warm-up: allocator pools, window surfaces
    grid.Destroy();
    std::vector<double> build, destroy, bytes;
    for (int run = 0; run < kRuns; ++run) {
        const size_t heapBefore = HeapInUse();
        const auto start = Clock::now();
        grid.Build();
        const auto built = Clock::now();
        const size_t heapBuilt = HeapInUse();
        grid.Destroy();
        const auto destroyed = Clock::now();
        build.push_back(Milliseconds(built - start));
        destroy.push_back(Milliseconds(destroyed - built));
        bytes.push_back(static_cast<double>(heapBuilt - heapBefore) / CGrid::kItems);
    }
    CResult result;
    result.metrics = {
        {"build_ms", Median(build)}, {"destroy_ms", Median(destroy)}, {"bytes_per_item", Median(bytes)}};
    result.memory = "heap";
    return result;
}

// The item under each of 100,000 random points, as mouse routing finds it.
CResult ScenarioHitTest() {
    constexpr int kRuns = 9, kPoints = 100000;
    CGrid grid;
    grid.Build();
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> x(0, 1279), y(0, 799);
    std::vector<CPoint> points;
    points.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) points.emplace_back(x(random), y(random));
    std::vector<double> perLookup;
    size_t found = 0;  // read afterwards, so that the lookups are not optimised away
    for (int run = 0; run <= kRuns; ++run) {
        const auto start = Clock::now();
        for (const CPoint& point : points) found += grid.Window().CalcOnMouseItem(point) != nullptr;
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        if (run > 0) perLookup.push_back(ns / kPoints);  // the first run warms up
    }
    if (found == 0) std::fprintf(stderr, "hit_test: no item found\n");
    CResult result;
    result.metrics = {{"ns_per_lookup", Median(perLookup)}};
    return result;
}

// The scenarios in the order "all" runs them; later ones join this table.
const std::vector<std::pair<std::string, std::function<CResult()>>>& Scenarios() {
    static const std::vector<std::pair<std::string, std::function<CResult()>>> scenarios = {
        {"tree", ScenarioTree},
        {"hit_test", ScenarioHitTest},
    };
    return scenarios;
}

void Print(const std::string& name, const CResult& result) {
    std::printf("scenario=%s", name.c_str());
    for (const auto& [metric, value] : result.metrics) std::printf(" %s=%.3f", metric.c_str(), value);
    if (result.memory) std::printf(" memory=%s", result.memory);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string wanted = argc > 1 ? argv[1] : "all";
    bool found = false;
    for (const auto& [name, run] : Scenarios()) {
        if (wanted != "all" && wanted != name) continue;
        found = true;
        Print(name, run());
    }
    if (found) return 0;
    std::fprintf(stderr, "unknown scenario '%s'; scenarios:", wanted.c_str());
    for (const auto& entry : Scenarios()) std::fprintf(stderr, " %s", entry.first.c_str());
    std::fprintf(stderr, " all\n");
    return 2;
}
