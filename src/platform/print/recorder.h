#pragma once
// The device tests print to: it keeps every document sent, with every text
// (position, font, size, bold) and every line, and renders a page drawn in
// character cells as text lines for golden comparisons.
#include "platform/print/print.h"

namespace kelba::print {

class Recorder : public Device {
public:
    void send(const Document& doc) override;

    // Documents sent, in order. A killed document never shows up here.
    QList<Document> documents;
    // When set, the next send fails as an off-line printer would.
    bool notReady = false;

    int count() const { return documents.size(); }
    const Document& last() const;
    const Page& lastPage() const;
    void clear() { documents.clear(); }
};

// One line per distinct row of the page, top to bottom: the row number with
// two decimals, "|", and the texts at their columns (half columns rounded
// down; rules drawn as "=" from their first to their last column).
QStringList cellLines(const Page& page);

// Installs a Recorder as the device of every new Printer for the life of a
// scope, and puts the previous device back afterwards.
class ScopedRecorder {
public:
    ScopedRecorder();
    ~ScopedRecorder();
    ScopedRecorder(const ScopedRecorder&) = delete;
    ScopedRecorder& operator=(const ScopedRecorder&) = delete;
    Recorder* operator->() { return recorder_.get(); }
    Recorder& operator*() { return *recorder_; }
    Recorder& recorder() { return *recorder_; }

private:
    std::shared_ptr<Recorder> recorder_;
    DeviceFactory previous_;
};

}  // namespace kelba::print
