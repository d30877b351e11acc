import QtQuick
import QtQuick.Controls

// A text button of a dialog's button row, its text as written ("Cancel"),
// like the filled button beside it.
Button {
    flat: true
    font.capitalization: Font.MixedCase
}
