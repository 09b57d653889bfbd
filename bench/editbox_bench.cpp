// The in-place editor: opening a CIIEditBox to a focused native Edit over
// its item and closing it again (accepted, the text stored). Reported as the
// median of 1,000 single runs.
#include "modules/CIIEditBox.h"
#include "modules/CIITextBox.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace {

class CHost {
public:
    CHost() {
        m_item.Create(&m_window.Base());
        m_item.SetRect(CRect(20, 20, 220, 44));
        m_editBox = CIIEditBox::CreateModule(&m_item);
        CIITextBox::GetModule(&m_item)->SetText(L"a label edited in place");
        m_window.Focus();
    }
    CHost(const CHost&) = delete;
    CHost& operator=(const CHost&) = delete;

    CIIEditBox& EditBox() { return *m_editBox; }

private:
    CBenchWindow m_window;
    CItem m_item;
    CIIEditBox* m_editBox = nullptr;
};

CHost& Host() {
    static CHost* host = new CHost;
    return *host;
}

void BM_EditBoxOpenAndClose(benchmark::State& state) {
    CHost& host = Host();
    for (auto _ : state) {
        host.EditBox().ShowEditBox();
        host.EditBox().EndEditBox(true);
        DrainMessages();
    }
    if (host.EditBox().IsShowEditBox()) state.SkipWithError("the editor did not close");
}
BENCHMARK(BM_EditBoxOpenAndClose)
    ->Iterations(1)
    ->Repetitions(1000)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
