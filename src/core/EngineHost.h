#pragma once

#include "Status.h"
#include "TextRules.h"

#include <cstdint>
#include <string>

namespace tolvar {

enum class MessageIcon { Information, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// Everything the engines see of the outside world: the progress window's
// status line, bar and cancel flag, message processing and message boxes.
// The desktop window, the command line and the tests each implement it.
//
// The engines call setStatus, setProgressPosition, processEvents and
// cancelled once for every 1 KiB or 2 KiB block, so an implementation must
// keep them cheap: store, and draw or pump only now and then.
class EngineHost {
public:
    virtual ~EngineHost() = default;

    virtual void setStatus(const Status& status) = 0;
    // Draw the status line now, without processing any other event.
    virtual void repaintStatus() = 0;

    // The bar's rules are those of ProgressRange: a negative maximum throws
    // tolvar::Error("TProgressBar property out of range"), a position is
    // clamped into 0..maximum.
    virtual void setProgressMaximum(std::int64_t maximum) = 0;
    virtual std::int64_t progressMaximum() const = 0;
    virtual void setProgressPosition(std::int64_t position) = 0;
    virtual std::int64_t progressPosition() const = 0;

    // Let pending user input be handled; this is where Cancel is pressed.
    virtual void processEvents() = 0;

    virtual bool cancelled() const = 0;
    virtual void setCancelled(bool cancelled) = 0;

    // A modal message box. `text` may hold carriage returns (char 13) as
    // line breaks.
    virtual MessageAnswer showMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                                      MessageButtons buttons) = 0;

    // The separator of the "%1.0n" sizes in messages and status texts.
    virtual std::string thousandsSeparator() const { return ThousandsSeparator(); }
};

} // namespace tolvar
