#pragma once
// While one lives (a layout being written), nothing that a layout holds changes: the objects
// made and freed meanwhile (those the writer compares values with) belong to no layout, so
// what is known of the layouts' names holds throughout, whatever the count of name changes
// says.
class TLayoutNamesHeld {
public:
    TLayoutNamesHeld();
    ~TLayoutNamesHeld();
    TLayoutNamesHeld(const TLayoutNamesHeld&) = delete;
    TLayoutNamesHeld& operator=(const TLayoutNamesHeld&) = delete;
};
