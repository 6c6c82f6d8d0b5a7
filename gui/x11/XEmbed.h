#pragma once

// The XEmbed protocol as our window takes part in it (JUCE-based hosts embed this way): the
// `_XEMBED_INFO` property tells the embedder our protocol version and that it may map us; the
// embedder's `_XEMBED` client messages tell us where we live and when we lose the focus, and we
// ask it for the focus when clicked.
namespace orv::XEmbed {

constexpr long kVersion = 0;
constexpr long kFlagMapped = 1 << 0;

// Messages (the second item of an _XEMBED client message).
constexpr long kEmbeddedNotify = 0;
constexpr long kWindowActivate = 1;
constexpr long kWindowDeactivate = 2;
constexpr long kRequestFocus = 3;
constexpr long kFocusIn = 4;
constexpr long kFocusOut = 5;

}  // namespace orv::XEmbed
