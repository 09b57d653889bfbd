// The combo box's drop-down: opening the list of 1,000 strings in its own
// tool window (placed, laid out, the selected row scrolled into the middle
// and painted) and closing it again, as a press on the list button does.
// Each reported as the median of 1,000 single runs.
#include "controls/CItemComboBox.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace {

class CHost {
public:
    CHost() {
        m_combo.Create(&m_window.Base());
        m_combo.SetRect(CRect(20, 20, 220, 44));
        for (int i = 0; i < 1000; ++i) {
            CString text;
            text.Format(L"string %04d", i);
            m_combo.AddString(text, text);
        }
        m_combo.SelectString(500);
        m_window.Focus();
    }
    CHost(const CHost&) = delete;
    CHost& operator=(const CHost&) = delete;

    CItemComboBox& Combo() { return m_combo; }
    // The press on the list button: opens a closed list, closes an open one.
    void PressListButton() {
        CItemComboBox::CIIComboBoxListButton::GetModule(m_combo.GetListButton())->OnLButtonDown(MK_LBUTTON, CPoint());
    }

private:
    CBenchWindow m_window;
    CItemComboBox m_combo;
};

CHost& Host() {
    static CHost* host = new CHost;
    return *host;
}

void BM_ComboBoxDropDown(benchmark::State& state) {
    CHost& host = Host();
    for (auto _ : state) {
        host.PressListButton();
        DrainMessages();
        state.PauseTiming();
        if (!host.Combo().IsListBoxOpened()) state.SkipWithError("the list did not open");
        host.PressListButton();
        DrainMessages();
        state.ResumeTiming();
    }
    if (host.Combo().IsListBoxOpened()) state.SkipWithError("the list did not close");
}
BENCHMARK(BM_ComboBoxDropDown)->Iterations(1)->Repetitions(1000)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_ComboBoxDropDownAndClose(benchmark::State& state) {
    CHost& host = Host();
    for (auto _ : state) {
        host.PressListButton();
        DrainMessages();
        host.PressListButton();
        DrainMessages();
    }
    if (host.Combo().IsListBoxOpened()) state.SkipWithError("the list did not close");
}
BENCHMARK(BM_ComboBoxDropDownAndClose)
    ->Iterations(1)
    ->Repetitions(1000)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
