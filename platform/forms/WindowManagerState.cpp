// What an X window manager says of a top-level window beyond what Qt reports.
#include "platform/forms/private/Bridge.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {
#if QT_CONFIG(xcb)
xcb_atom_t Atom(xcb_connection_t* C, const char* Name) {
    xcb_intern_atom_reply_t* R = xcb_intern_atom_reply(
        C, xcb_intern_atom(C, 0, static_cast<uint16_t>(std::strlen(Name)), Name), nullptr);
    const xcb_atom_t A = R ? R->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(R);
    return A;
}
#endif
} // namespace

bool MaximisedInEitherDirection(const QWidget* Window) {
#if QT_CONFIG(xcb)
    auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    const WId Id = Window->internalWinId();
    if (X11 == nullptr || Id == 0) return false;
    // Qt's platform may speak X without a connection of its own (the offscreen one): no window
    // manager to ask then.
    xcb_connection_t* C = X11->connection();
    if (C == nullptr) return false;
    // The atoms of one connection (the program keeps the one it started with).
    static xcb_connection_t* Known = nullptr;
    static xcb_atom_t State = XCB_ATOM_NONE, Horz = XCB_ATOM_NONE, Vert = XCB_ATOM_NONE;
    if (Known != C) {
        State = Atom(C, "_NET_WM_STATE");
        Horz = Atom(C, "_NET_WM_STATE_MAXIMIZED_HORZ");
        Vert = Atom(C, "_NET_WM_STATE_MAXIMIZED_VERT");
        Known = C;
    }
    if (State == XCB_ATOM_NONE) return false;
    xcb_get_property_reply_t* R = xcb_get_property_reply(
        C, xcb_get_property(C, 0, static_cast<xcb_window_t>(Id), State, XCB_ATOM_ATOM, 0, 64),
        nullptr);
    if (R == nullptr) return false;
    bool Found = false;
    if (R->format == 32) {
        const auto* Atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(R));
        const int N = xcb_get_property_value_length(R) / 4;
        for (int I = 0; I < N && !Found; ++I)
            Found = Atoms[I] == Horz || Atoms[I] == Vert;
    }
    std::free(R);
    return Found;
#else
    (void)Window;
    return false;
#endif
}
