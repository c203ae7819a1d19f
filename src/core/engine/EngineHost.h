#pragma once

#include "text/Status.h"
#include "text/TextRules.h"

#include <cstdint>
#include <string>

namespace tolvar {

enum class MessageIcon { Information, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// How far a run has come. The range is what the progress window's bar shows:
// the whole source for a split, the chunk being copied for a join, so the
// position starts again at 0 with every chunk of a join. The run's own byte
// count goes on across ranges.
struct Progress {
    std::int64_t position = 0; // within the range, 0..maximum
    std::int64_t maximum = 0;
    std::int64_t runBytes = 0;  // bytes copied in the whole run so far
    std::int64_t runTotal = -1; // bytes the whole run copies; -1 when not known up front
    std::int64_t chunk = 0;     // the chunk being written or read (1 for the first)
};

// Everything an engine sees of the outside world. The engine owns its run
// (the progress range and position, the cancel state, the outcome); its host
// only receives what the run shows and answers what it asks: the window, the
// command line and the tests each implement this.
//
// The engines call setStatus, setProgress, processEvents and cancelRequested
// once for every 1 KiB or 2 KiB block, so an implementation must keep them
// cheap: store, and draw or pump only now and then.
class EngineHost {
public:
    virtual ~EngineHost() = default;

    virtual void setStatus(const Status& status) = 0;
    // Draw the status line now, without processing any other event.
    virtual void repaintStatus() = 0;
    virtual void setProgress(const Progress& progress) = 0;

    // Let pending user input be handled; this is where Cancel is pressed.
    virtual void processEvents() = 0;
    // Has the user asked to stop the run (Cancel, Ctrl-C)?
    virtual bool cancelRequested() const = 0;

    // A modal message box. `text` may hold carriage returns (char 13) as
    // line breaks.
    virtual MessageAnswer showMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                                      MessageButtons buttons) = 0;

    // The separator of the "%1.0n" sizes in messages and status texts.
    virtual std::string thousandsSeparator() const { return ThousandsSeparator(); }
};

} // namespace tolvar
