pragma Singleton
import QtQuick
import Brevantis.Core

// Colours, sizes and fonts of every screen. Pages and components take these
// names and never repeat a literal. `dark` follows the desktop's preference;
// the screenshot tool sets it directly.
QtObject {
    property bool dark: SystemAppearance.dark

    // Shared by both themes.
    readonly property color accent: "#06B6D4"
    readonly property color error: "#7F1D1D"
    readonly property color filledButton: "#0C627A"
    readonly property color textOnFilledButton: "#FFFFFF"
    readonly property color success: "#16A34A"
    // The green under white text (a success snack bar, a Save button).
    readonly property color successFill: "#15803D"
    readonly property color warning: "#EA580C"
    readonly property color muted: "#94A3B8"
    // The grey of the stop button, dark enough for its white icon.
    readonly property color stopButton: "#64748B"
    // The user's bubble and the send button: a gradient deep enough for
    // white text.
    readonly property color accentGradientStart: "#0A7C96"
    readonly property color accentGradientEnd: "#0C627A"
    readonly property color textOnAccent: "#FFFFFF"

    // Per theme.
    // Text in the accent's hue: the accent itself reads on the dark grounds
    // but is too pale for text on the light ones (4.5:1 at least on both).
    readonly property color accentText: dark ? accent : "#0E7490"
    // What a modal dialog lays over the page: a dimming in both themes.
    readonly property color scrim: dark ? "#99000000" : "#99303030"
    readonly property color textPrimary: dark ? "#F1F5F9" : "#0F172A"
    readonly property color textSecondary: dark ? "#94A3B8" : "#475569"
    readonly property color background: dark ? "#0B1220" : "#F8FAFC"
    readonly property color surface: dark ? "#162032" : "#FFFFFF"
    readonly property color surfaceVariant: dark ? "#1E293B" : "#F1F5F9"
    readonly property color border: dark ? "#334155" : "#E2E8F0"
    readonly property color codeGround: dark ? "#0F172A" : "#F1F5F9"
    readonly property color codeGroundOnAccent: "#22FFFFFF"
    readonly property color shadow: dark ? "#66000000" : "#1A0F172A"
    readonly property color errorGround: dark ? "#3B1212" : "#FEF2F2"
    readonly property color errorText: dark ? "#FCA5A5" : error
    readonly property color successGround: dark ? "#0F2E1C" : "#F0FDF4"
    readonly property color successText: dark ? "#86EFAC" : "#15803D"
    readonly property color warningGround: dark ? "#35220F" : "#FFF7ED"
    readonly property color warningText: dark ? "#FDBA74" : "#C2410C"
    // The hosted services' badge on the settings page.
    readonly property color cloudService: "#7DD3FC"

    // The context mixer: greens whose contrast to the track rises with the
    // weight on either theme, amber for a lock that did not fit, grey for a
    // muted source.
    readonly property color mixerStrong: dark ? "#66BB6A" : "#43A047"
    readonly property color mixerMedium: dark ? "#43A047" : "#66BB6A"
    readonly property color mixerFaint: dark ? "#2E7D32" : "#A5D6A7"
    readonly property color mixerLockedText: dark ? "#81C784" : "#388E3C"
    readonly property color mixerTrack: dark ? "#424242" : "#E0E0E0"
    readonly property color mixerOverflow: "#FFC107"
    readonly property color mixerMuted: "#9E9E9E"
    // The grey as text (an inactive button's letter, a muted percentage):
    // the bar's grey is too pale for it on the light grounds.
    readonly property color mixerMutedText: dark ? mixerMuted : "#616161"
    readonly property color mixerButtonGround: dark ? "#2A3342" : "#EEF1F5"
    readonly property color textOnMixerButton: "#000000"
    readonly property int mixerLabel: 8

    // Fonts: Inter stands in for both the display and the text family.
    readonly property string displayFamily: "Inter"
    readonly property string textFamily: "Inter"
    readonly property string monoFamily: "DejaVu Sans Mono"
    readonly property string iconFamily: "Material Icons"

    // Text sizes (pixels) and weights.
    readonly property int displayLarge: 24
    readonly property int displayMedium: 18
    readonly property int displaySmall: 18
    readonly property int bodyLarge: 14
    readonly property int bodyMedium: 14
    readonly property int labelLarge: 14
    readonly property int bodySmall: 12
    readonly property int labelMedium: 12
    readonly property int labelSmall: 12
    // Labels in a row that is short of room (the document panel's tabs in
    // a 1000 wide window).
    readonly property int labelNarrow: 11
    readonly property int messageText: 15
    readonly property int displayLargeWeight: Font.DemiBold
    readonly property int displayMediumWeight: Font.Medium

    // Spacing, corners and motion.
    readonly property int spacingXs: 4
    readonly property int spacingS: 8
    readonly property int spacingM: 16
    readonly property int spacingL: 24
    readonly property int spacingXl: 32
    readonly property int radiusS: 4
    readonly property int radiusM: 8
    readonly property int radiusL: 20
    readonly property int radiusCard: 24
    readonly property int durationShort: 200
    readonly property int durationEntrance: 500
    readonly property int durationScroll: 300
}
