#pragma once
// What a window manager reads and shows, looked up on the X server itself:
// the properties the program sets on its windows, those the window manager
// sets in answer, and the frames it draws around them. For tests run by
// run-on-display.sh --openbox.

#include <xcb/xcb.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QRect>
#include <QSet>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace koroda::testing::x11 {

template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

inline xcb_connection_t* Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

inline xcb_atom_t Atom(const char* name) {
    auto cookie = xcb_intern_atom(Connection(), 0, static_cast<std::uint16_t>(qstrlen(name)), name);
    Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(Connection(), cookie, nullptr),
                                         &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

inline QString AtomName(xcb_atom_t atom) {
    Owned<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(Connection(), xcb_get_atom_name(Connection(), atom), nullptr),
        &std::free);
    if (!reply) return {};
    return QString::fromLatin1(xcb_get_atom_name_name(reply.get()),
                               xcb_get_atom_name_name_length(reply.get()));
}

inline xcb_window_t Root() {
    return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
}

inline xcb_window_t WindowOf(const QWidget* w) {
    return static_cast<xcb_window_t>(w->winId());
}

inline QByteArray Property(xcb_window_t window, const char* name) {
    auto cookie =
        xcb_get_property(Connection(), 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096);
    Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(Connection(), cookie, nullptr),
                                          &std::free);
    if (!reply || reply->type == XCB_ATOM_NONE) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

// A property of 32-bit items (atoms, windows, cardinals).
inline QList<std::uint32_t> Words(xcb_window_t window, const char* name) {
    const QByteArray bytes = Property(window, name);
    QList<std::uint32_t> words;
    for (qsizetype at = 0; at + 4 <= bytes.size(); at += 4) {
        std::uint32_t word = 0;
        std::memcpy(&word, bytes.constData() + at, 4);
        words << word;
    }
    return words;
}

// The actions the window manager allows on a window, without their common
// prefix: "CLOSE", "MINIMIZE", "MAXIMIZE_HORZ", ...
inline QSet<QString> AllowedActions(const QWidget* w) {
    QSet<QString> actions;
    for (std::uint32_t atom : Words(WindowOf(w), "_NET_WM_ALLOWED_ACTIONS")) {
        actions << AtomName(atom).remove(QStringLiteral("_NET_WM_ACTION_"));
    }
    return actions;
}

// The Motif hints a window sets: which functions and decorations it asks for.
struct MotifHints {
    enum : std::uint32_t { kFunctions = 1, kDecorations = 2 };
    enum : std::uint32_t {
        kFuncAll = 1,
        kFuncResize = 2,
        kFuncMove = 4,
        kFuncMinimize = 8,
        kFuncMaximize = 16,
        kFuncClose = 32
    };
    enum : std::uint32_t {
        kDecorAll = 1,
        kDecorMenu = 16,
        kDecorMinimize = 32,
        kDecorMaximize = 64
    };
    bool present = false;
    std::uint32_t flags = 0;
    std::uint32_t functions = 0;
    std::uint32_t decorations = 0;

    // Whether the window asks for the function, as MWM defines the hints:
    // with no functions given, a window asks for all of them.
    bool Asks(std::uint32_t function) const {
        if (!(flags & kFunctions)) return true;
        const bool all = functions & kFuncAll;
        return all != bool(functions & function);
    }
    bool Decorated(std::uint32_t decoration) const {
        if (!(flags & kDecorations)) return true;
        const bool all = decorations & kDecorAll;
        return all != bool(decorations & decoration);
    }
};

inline MotifHints MotifHintsOf(const QWidget* w) {
    const QList<std::uint32_t> words = Words(WindowOf(w), "_MOTIF_WM_HINTS");
    MotifHints hints;
    if (words.size() < 3) return hints;
    hints.present = true;
    hints.flags = words[0];
    hints.functions = words[1];
    hints.decorations = words[2];
    return hints;
}

// The window a window belongs to, as the window manager reads it.
inline xcb_window_t TransientFor(const QWidget* w) {
    const QList<std::uint32_t> words = Words(WindowOf(w), "WM_TRANSIENT_FOR");
    return words.isEmpty() ? xcb_window_t{XCB_WINDOW_NONE} : words.first();
}

// WM_STATE as the window manager keeps it: 1 shown, 3 minimised.
inline int WmState(const QWidget* w) {
    const QList<std::uint32_t> words = Words(WindowOf(w), "WM_STATE");
    return words.isEmpty() ? 0 : static_cast<int>(words.first());
}

// Asks the window manager to minimise a window, as its minimise button does.
inline void AskToMinimise(const QWidget* w) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = WindowOf(w);
    event.type = Atom("WM_CHANGE_STATE");
    event.data.data32[0] = 3;  // IconicState
    xcb_send_event(Connection(), 0, Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(Connection());
}

// The outermost window that holds the client: the frame drawn around it.
inline QRect FrameOnScreen(const QWidget* w) {
    xcb_window_t window = WindowOf(w);
    for (;;) {
        Owned<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(Connection(), xcb_query_tree(Connection(), window), nullptr),
            &std::free);
        if (!tree || tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) break;
        window = tree->parent;
    }
    Owned<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(Connection(), xcb_get_geometry(Connection(), window), nullptr),
        &std::free);
    if (!geometry) return {};
    const int border = geometry->border_width;
    // Device pixels; the test display has a scale of 1.
    return QRect(geometry->x, geometry->y, geometry->width + 2 * border,
                 geometry->height + 2 * border);
}

// Moves the pointer to a point of the window, as a hand on the mouse would.
inline void WarpPointer(const QWidget* w, QPoint at) {
    xcb_warp_pointer(Connection(), XCB_WINDOW_NONE, WindowOf(w), 0, 0, 0, 0,
                     static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y()));
    xcb_flush(Connection());
}

// Where the pointer stands in the window, as the X server says, and whether
// that window is the one on top there: the top-level window under the
// pointer is the frame the window manager put around it, or the window.
inline bool PointerOver(const QWidget* w, QPoint* at) {
    Owned<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(Connection(), xcb_query_pointer(Connection(), WindowOf(w)),
                                nullptr),
        &std::free);
    if (!reply) return false;
    *at = QPoint(reply->win_x, reply->win_y);
    xcb_window_t top = WindowOf(w);
    for (;;) {
        Owned<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(Connection(), xcb_query_tree(Connection(), top), nullptr),
            &std::free);
        if (!tree || tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) break;
        top = tree->parent;
    }
    Owned<xcb_query_pointer_reply_t> root(
        xcb_query_pointer_reply(Connection(), xcb_query_pointer(Connection(), Root()), nullptr),
        &std::free);
    return root && root->child == top;
}

inline bool Framed(const QWidget* w) {
    const QRect frame = FrameOnScreen(w);
    return frame.isValid() && frame.size() != w->size();
}

// The window that has the keyboard, as the X server says.
inline xcb_window_t InputFocus() {
    Owned<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(Connection(), xcb_get_input_focus(Connection()), nullptr),
        &std::free);
    return reply ? reply->focus : xcb_window_t{XCB_WINDOW_NONE};
}

inline bool WindowManagerRuns() {
    return Connection() && !Property(Root(), "_NET_SUPPORTING_WM_CHECK").isEmpty();
}

}  // namespace koroda::testing::x11
