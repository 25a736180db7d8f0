#pragma once
// A link to an axis that its holder names without owning it.

class TChartAxis;

// An axis named without being owned (another axis' PartnerAxis or MasterAxis, a series' custom
// axis): read and set like a pointer. The named axis keeps every link that names it and clears
// them when it is freed; a link that goes first leaves the named axis' list. A holder that must
// act on a change overrides the hooks.
class TAxisLink {
public:
    TAxisLink() = default;
    TAxisLink(const TAxisLink&) = delete;
    TAxisLink& operator=(const TAxisLink&) = delete;
    virtual ~TAxisLink() { Unlink(); }
    TAxisLink& operator=(TChartAxis* Value);
    operator TChartAxis*() const { return FAxis; }
    TChartAxis* operator->() const { return FAxis; }

protected:
    // After the link was set to another axis (or none).
    virtual void Relinked() {}
    // After the axis it named was freed; the link names none.
    virtual void AxisFreed() {}

private:
    friend class TChartAxis;
    void Unlink();
    TChartAxis* FAxis = nullptr;
};
