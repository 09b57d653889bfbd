// Collects the lines of the trace while it lives, with the given categories
// on; the categories and sink that were in force come back afterwards.
#pragma once

#include "platform/CRTrace.h"

#include <string>
#include <vector>

class CTraceCapture {
public:
    explicit CTraceCapture(unsigned categories) : m_previousCategories(CRTrace::SetCategories(categories)) {
        m_previousSink = CRTrace::SetSink([this](const std::string& line) { m_lines.push_back(line); });
    }
    CTraceCapture(const CTraceCapture&) = delete;
    CTraceCapture& operator=(const CTraceCapture&) = delete;
    ~CTraceCapture() {
        CRTrace::SetSink(m_previousSink);
        CRTrace::SetCategories(m_previousCategories);
    }

    std::vector<std::string> m_lines;

private:
    unsigned m_previousCategories;
    CRTrace::CSink m_previousSink;
};
