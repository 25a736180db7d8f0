#!/usr/bin/env python3
# Writes the seed programs of the chart_operations fuzz target into the folder given (its
# corpus folder): each op below writes the bytes the target reads for that operation.
#   tests/fuzz/chart_operations_seeds.py tests/fuzz/corpus/chart_operations
import os, sys
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
# The series classes in the gallery's order, as the target numbers them.
C = dict(Surface=0, Contour=1, WaterFall=2, ColorGrid=3, Vector3D=4, Tower=5, IsoSurface=6,
         Point3D=7, Bubble3D=8, Line=9, Bar=10, HorizBar=11, Area=12, Point=13, Pie=14,
         FastLine=15, HorizLine=16, HorizArea=17)
NCLASS = 18
FORM, CHARTOWN, NOOWNER = 0, 1, 2
NONE = 3
def new(cls, owner, chart): return [0, C[cls], owner, chart]
def add(chart, s): return [1, chart, s]
def parent(s, chart): return [2, s, chart]
def remove(chart, s, how=0): return [3, chart, s, how]
def removeall(chart): return [4, chart]
def freeall(chart, cls=None): return [5, chart, NCLASS if cls is None else C[cls]]
def clear(chart): return [6, chart]
def freechart(chart): return [7, chart]
def newchart(slot, d3=1): return [8, slot, d3]
def freeseries(s): return [9, s]
def points2d(s, pts):  # pts: (x, y) pairs, AddXY
    r = [10, s, len(pts) - 1]
    for x, y in pts: r += [x, y & 0xff, 0, 1]
    return r
def points3d(s, pts):
    r = [10, s, len(pts) - 1]
    for x, y, z in pts: r += [x, y & 0xff, z]
    return r
def clearpoints(s, all=1): return [11, s, all]
def fill(s, n): return [12, s, n - 1]
def marks(s, v): return [13, s, v]
def item(s, i, c): return [14, s, i, c]
def pointer(s, v): return [15, s, v]
def other(s, style, value, legend): return [16, s, style + 3 * value, legend]
def touch(s, path, prop, val): return [17, s] + path + [prop, val]
def source(s, src): return [18, s, 1, src]
def nosource(s): return [18, s, 0]
def function(s, pick): return [19, s, pick]
def freefunction(s): return [19, s, 1, 1]
def draw(chart): return [20, chart]
def click(chart, x, y): return [21, chart, x, y]
def legends(i): return [22, i + 1]
def write(): return [23]
def settings(chart, d3, legend): return [24, chart, d3 | (legend << 1)]
def exchange(a, b): return [25, a, b]
def clone(s, chart): return [26, s, chart]
def change(s, cls): return [27, s, C[cls]]
# The smallest byte that satisfies every test (operations that read flags and a choice from one byte).
def byte(*tests): return next(b for b in range(256) if all(t(b) for t in tests))
def legend(chart, s=None, style=0):
    return [28, chart, 0, style] if s is None else [28, chart, 1, s, style]
def newaxis(chart, horiz=0, otherside=0): return [29, chart, horiz | (otherside << 1)]
def onaxis(s, chart, index=0, horiz=0): return [30, s, chart, index * 2 + horiz]
def delaxis(chart, index): return [31, chart, 1 + 2 * index]
def clearaxes(chart): return [31, chart, 0]
def newgroup(chart, s): return [32, chart, s, 0]
def groupadd(chart, g, s): return [32, chart, s, 1 + 4 * g]
def groupdel(chart, g): return [32, chart, 0, 2 + 4 * g]
def groupactive(chart, g, a): return [32, chart, 0, 3 + 4 * g + 16 * a]  # a: 0 yes, 1 no
def seriestool(chart, s): return [33, chart, 1, s]              # owned by the window
def axistool(chart, axischart, index=0): return [33, chart, 2 * index, axischart]
def freetool(t): return [34, 4 * t]
def toolchart(t, chart): return [34, 1 + 4 * t, chart]
def toolseries(t, s): return [34, 2 + 4 * t, s]
def cleartools(chart, t=0): return [34, 3 + 4 * t, chart]
def zoompercent(chart, p): return [35, chart, 6 * (p - 100)]  # 100 to 142 %
def undozoom(chart): return [35, chart, 1]
def zoomrect(chart, l, t, r, b): return [35, chart, 2, l, t, r, b]
def snapshot(chart): return [35, chart, 3]
def zoomback(chart): return [35, chart, 4]
def scroll(chart, axis, by, up=0): return [35, chart, byte(lambda b: b % 6 == 5, lambda b: b // 6 % 4 == axis, lambda b: (b & 64 != 0) == up), by & 0xff]
def perpage(chart, n): return [36, chart, 3 * n]
def nextpage(chart): return [36, chart, 1]
def prevpage(chart): return [36, chart, 2]
def mouse(chart, kind, x, y, button=0): return [37, chart, button + 8 * kind, x, y]  # kind 0 down, 1 move, 2 up
def mouseclick(chart, x, y): return mouse(chart, 0, x, y) + mouse(chart, 2, x, y)
def onclickseries_frees(chart): return [38, chart, 0, 0, 0]
def onafteradd_frees(s, victim): return [38, 0, s, victim, 1]
def onclear_frees(s, victim): return [38, 0, s, victim, 2]
def onbackground_frees(chart, victim): return [38, chart, 0, victim, 3]
def assignseries(a, b): return [39, 1, a, b]
def assignchart(a, b): return [39, 0, a, b]
def readinto(src, dst): return [40, src, dst]
def clearchart(chart): return [41, chart, 0, 0]
def seriesup(chart, s): return [41, chart, s, 1]
def seriesdown(chart, s): return [41, chart, s, 2]
def active(s, on): return [41, 0, s, 3 + 8 * on]
def secondsource(s, src): return [41, 0, s, 4, src]
OWNFORM, OWNNONE = 0, 2
def ownchart(chart): return 1 + 3 * chart
# Assign into a new series of the class (or of the source's class) with the owner, put on the
# chart before the copy, after it, or never.
def assignnew(s, cls, owner, chart, before=0, after=0, same=0):
    return [42, s, C[cls], 2 * same + 4 * before + 8 * after, owner, chart]
def clonewith(s, owner, chart): return [42, s, 0, 1, owner, chart]
def copygroups(src, dst): return [43, src, dst, 0, 0]
def groupremove(chart, g, s): return [43, chart, chart, s, 1 + 4 * g]
def groupfrom(dst, g, src, h): return [43, src, dst, 0, 2 + 4 * h + 16 * g]
def chartseriestool(chart, s): return [44, 12, chart, s]       # owned by the chart
def chartaxistool(chart, axischart, index=0):
    return [44, byte(lambda b: b % 3 == 0, lambda b: b & 4 == 0, lambda b: b // 8 == index), chart, axischart]
def assigntool(t, src): return [44, 1, t, src]
def clonetool(t, owner, chart=None):  # the chart byte is read even when unused
    return [44, 2 if chart is None else 5, t, owner, NONE if chart is None else chart]
# Click handlers: kind 0 the series' OnClick, 1 the chart's OnClickSeries, 2 OnClickAxis,
# 3 OnClickLegend; they free the series, or move it to a chart slot (3: none).
def clickhandler(kind, s=0, chart=0, victim=0, moveto=None):
    b = kind + (0 if moveto is None else 4 + 8 * moveto)
    return [45, s, chart, victim, b]
def freeaxis(chart, index): return [46, chart, 0, 4 * index]
def copyaxis(chart, index, other, otherindex): return [46, chart, other, byte(lambda b: b % 3 == 1, lambda b: b // 4 % 4 == index, lambda b: b // 16 == otherindex)]
def turnaxis(chart, index): return [46, chart, 0, byte(lambda b: b % 3 == 2, lambda b: b // 4 == index)]

def seed(name, first, *ops):
    data = bytes([first] + [b for op in ops for b in op])
    open(os.path.join(out, name), 'wb').write(data)

# A mark item made on chart 0 keeps it after the series moves to chart 1 and chart 0 goes.
seed('mark-item-after-move', 0,
     new('Line', FORM, 0), marks(0, 1), item(0, 0, 0x40), parent(0, 1), freechart(0),
     points2d(0, [(1, 10), (2, 20)]), draw(1), write())
# A removed series' marks and grouped legend after the chart is freed.
seed('removed-series-parts', 0,
     new('Pie', FORM, NONE), add(0, 0), other(0, 1, 10, 0), remove(0, 0), freechart(0),
     marks(0, 0), other(0, 1, 10, 0), draw(1), write())
# The grouped legend's pen used by a direct legend drawing, with the pie alive and freed.
seed('grouped-legend-pen', 0,
     new('Pie', FORM, 0), points2d(0, [(0, 60), (1, 30), (2, 2), (3, 1)]), other(0, 1, 10, 1),
     touch(0, [8, 0, 2], 1, 0), settings(0, 0, 1), new('Bar', FORM, 0), points2d(1, [(0, 5), (1, 7)]), draw(0),
     legends(0), freeseries(0), legends(0), draw(0))
# A series list emptied by its Clear, then the chart freed before the series.
seed('series-list-clear', 0,
     new('Bar', FORM, 0), new('Area', NOOWNER, 0), points2d(0, [(0, 3), (1, 4)]), clear(0),
     freechart(0), marks(0, 1), freeseries(0), freeseries(0), draw(1))
# 3D point and bubble series moved to no chart, their pointers touched after it is freed.
seed('point3d-pointer-no-chart', 0,
     new('Point3D', FORM, 0), new('Bubble3D', FORM, 0), points3d(0, [(1, 2, 3), (2, 3, 4)]),
     draw(0), parent(0, NONE), parent(1, NONE), freechart(0), pointer(0, 0), pointer(1, 0),
     draw(1), write())
# A removed fast line clicked after its chart is freed.
seed('fast-line-removed-click', 0,
     new('FastLine', FORM, 0), points2d(0, [(0, 1), (5, 9), (9, 3)]), draw(0), remove(0, 0),
     freechart(0), click(0, 50, 50), click(1, 100, 70))
# Every series class made on the charts with points, drawn, clicked and written.
for half, classes in (('a', list(C)[:9]), ('b', list(C)[9:])):
    ops = []
    for i, cls in enumerate(classes):
        ops.append(new(cls, FORM, i % 3))
        ops.append(fill(i, 4))
        ops.append(marks(i, 1))
    for ch in range(3):
        ops += [draw(ch), click(ch, 100, 75), click(ch, 40, 100)]
    ops += [settings(0, 0, 1), settings(1, 1, 1), draw(0), draw(1), write()]
    seed('every-class-' + half, 3, *ops)
# Sources and functions across charts; the source's chart is freed, then the source.
seed('sources-and-functions', 1,
     new('Line', FORM, 0), fill(0, 6), new('Bar', FORM, 1), source(1, 0),
     new('Line', NOOWNER, 2), function(2, 0), source(2, 0), draw(1), draw(2), write(),
     freechart(0), draw(1), draw(2), freefunction(2), nosource(1), write())
# Every way of emptying a chart, with series owned by the window, by a chart and by none.
seed('emptying-charts', 1,
     new('Line', FORM, 0), new('Bar', CHARTOWN, 0), new('Pie', NOOWNER, 0),
     new('Point', CHARTOWN, 1), new('Area', FORM, 1), new('Surface', FORM, 2),
     fill(0, 3), fill(3, 3), fill(5, 3), draw(0), draw(1), draw(2),
     removeall(0), freeall(1, 'Point'), freeall(2), draw(0), draw(1),
     add(1, 0), remove(1, 0, 2), freechart(1), freechart(0), newchart(0), add(0, 0), draw(0), write())
# Moves between charts: exchange, clone, change of class, then the charts freed in turn.
seed('exchange-clone-change', 1,
     new('Bar', FORM, 0), new('Line', FORM, 1), fill(0, 3), fill(1, 3), marks(0, 1),
     item(0, 1, 0x80), exchange(0, 1), draw(0), draw(1), clone(0, 2), change(1, 'Pie'),
     change(0, 'Tower'), draw(0), draw(1), draw(2), write(), freechart(1), freechart(2),
     draw(0), write())
# Parts touched (marks, pointer, frames, the grouped slice's legend) and chart settings, with clicks and layouts between.
seed('parts-and-clicks', 2,
     new('Pie', FORM, 0), new('Line', FORM, 1), new('Contour', FORM, 1), fill(0, 5),
     fill(1, 5), fill(2, 4), touch(0, [7], 0, 1), touch(0, [8, 0, 2], 1, 0), touch(1, [4, 3], 0, 0),
     touch(1, [1, 1], 0, 1), touch(2, [9], 0, 1), touch(2, [11], 4, 3),
     pointer(1, 1), pointer(2, 1), marks(2, 1), draw(0), draw(1), click(0, 100, 75),
     click(1, 60, 60), settings(0, 0, 1), settings(1, 0, 1), draw(0), draw(1), legends(1),
     write(), parent(0, 1), parent(2, NONE), draw(1), click(1, 100, 75), write())
# Series without owner left on and off the charts at the end of the run.
seed('left-at-end', 1,
     new('Bar', NOOWNER, 0), new('Pie', NOOWNER, NONE), new('ColorGrid', NOOWNER, 2),
     fill(0, 2), fill(2, 3), function(0, 0), source(0, 2), draw(0), draw(2), freechart(2),
     newchart(2, 0), add(2, 1), draw(2))
# A series on a custom axis of another chart; that chart freed while the series is drawn.
seed('custom-axes-across-charts', 1,
     new('Line', FORM, 0), points2d(0, [(0, 5), (4, 9), (8, 2)]), newaxis(1), onaxis(0, 1),
     draw(0), draw(1), write(), newaxis(0, 1), onaxis(0, 0, 0, 1), draw(0), freechart(1),
     draw(0), write(), clearaxes(0), draw(0))
# Copies of a series on a custom axis: Assign into a series without a chart, clones with
# and without a chart and owner; the source's chart freed, the copies put on another chart.
seed('custom-axis-copies', 1,
     new('Line', FORM, 0), fill(0, 4), newaxis(0), onaxis(0, 0),
     assignnew(0, 'Line', OWNNONE, NONE), clonewith(0, OWNFORM, NONE),
     clonewith(0, ownchart(1), 1), assignnew(0, 'Bar', OWNFORM, 2, before=1),
     freechart(0), add(1, 1), parent(2, 1), draw(1), draw(2), write())
# Custom axes turned, copied over from another chart's axis and freed under their series.
seed('custom-axis-turned-copied-freed', 0,
     new('Bar', FORM, 0), fill(0, 4), new('HorizBar', FORM, 1), fill(1, 4), newaxis(0),
     newaxis(0, 1), onaxis(0, 0, 0), onaxis(1, 0, 1, 1), draw(0), draw(1), turnaxis(0, 0),
     draw(0), copyaxis(0, 0, 1, 0), draw(0), write(), freeaxis(0, 1), draw(1), freeaxis(0, 0),
     draw(0), write())
# Legends naming a series of the other chart; the series freed, then a chart.
seed('legend-series-across-charts', 0,
     new('Pie', FORM, 0), fill(0, 4), new('Bar', FORM, 1), fill(1, 3), legend(0, 1, 1),
     legend(1, 0, 2), draw(0), draw(1), write(), freeseries(1), draw(0), freechart(0),
     draw(1), write())
# Series groups copied to another chart; a member freed, then the first chart.
seed('groups-across-charts', 0,
     new('Line', FORM, 0), new('Area', FORM, 0), fill(0, 3), fill(1, 3), newgroup(0, 0),
     groupadd(0, 0, 1), newgroup(0, 1), copygroups(0, 1), groupactive(1, 0, 1), draw(1),
     write(), freeseries(0), groupactive(1, 0, 0), draw(0), draw(1), write(), freechart(0),
     groupactive(1, 1, 1), write())
# Group members added twice, taken out, copied from a group of another chart, then freed.
seed('group-members', 0,
     new("Line", FORM, 0), new("Bar", NOOWNER, 0), new("Point", FORM, 1), newgroup(0, 0),
     groupadd(0, 0, 0), groupadd(0, 0, 1), groupremove(0, 0, 1), newgroup(1, 2),
     groupfrom(1, 0, 0, 0), groupactive(1, 0, 1), write(), freeseries(0), groupactive(0, 0, 0),
     groupactive(1, 0, 0), draw(0), draw(1), groupdel(0, 0), write())
# Series tools owned by the window and by a chart, assigned and cloned with other owners;
# their series freed, then a chart.
seed('series-tools-owned-and-cloned', 0,
     new('Line', FORM, 0), fill(0, 3), new('Bar', FORM, 1), fill(1, 3), seriestool(0, 0),
     chartseriestool(1, 0), assigntool(1, 0), clonetool(0, OWNNONE), clonetool(1, ownchart(0), 1),
     draw(0), draw(1), write(), freeseries(0), draw(0), draw(1), write(), freechart(1),
     draw(0), toolseries(0, 0), write())
# Axis tools on the axes and a custom axis of another chart, assigned and cloned; that chart freed.
seed('axis-tools-across-charts', 1,
     new('Line', FORM, 0), fill(0, 3), newaxis(1), axistool(0, 1, 0), chartaxistool(0, 0, 1),
     chartaxistool(0, 1, 5), assigntool(1, 0), clonetool(0, OWNFORM), clonetool(2, OWNNONE, 0),
     draw(0), draw(1), write(), clearaxes(1), draw(1), freechart(1), draw(0), write(),
     freetool(0), cleartools(0))
# A series with a dependent, a tool, a group and a legend on it changed to other classes.
seed('change-type-with-links', 0,
     new('Point3D', FORM, 0), points3d(0, [(0, 1, 0), (1, 2, 1), (2, 3, 2)]),
     new('Surface', FORM, 0), source(1, 0), seriestool(0, 0), newgroup(0, 0), legend(0, 0, 1),
     draw(0), change(0, 'Line'), draw(0), write(), change(1, 'Pie'), draw(0), write(),
     change(1, 'ColorGrid'), draw(0), write())
# Click handlers that free or move the clicked series or another one, fired by the mouse.
seed('click-handlers-free-and-move', 1,
     new('Bar', FORM, 0), fill(0, 4), clickhandler(0, s=0), draw(0), mouseclick(0, 70, 100),
     new('Bar', FORM, 2), fill(0, 4), clickhandler(1, chart=2, moveto=0), draw(2),
     mouseclick(2, 70, 100), new('Line', FORM, 2), fill(1, 4), clickhandler(2, chart=2, victim=1),
     clickhandler(3, chart=2, victim=0, moveto=1), draw(2), mouseclick(2, 30, 60),
     mouseclick(2, 160, 40), draw(0), draw(1),
     new('Bubble3D', FORM, 1), fill(1, 4), clickhandler(0, s=1), draw(1), mouseclick(1, 54, 104),
     write())
# Zoom, scroll and pages, by calls and by mouse drags.
seed('zoom-scroll-pages', 0,
     new('Line', FORM, 0), fill(0, 8), new('Bar', FORM, 1), fill(1, 8), draw(0),
     zoompercent(0, 140), draw(0), zoomrect(0, 40, 30, 150, 120), snapshot(0), scroll(0, 3, 20),
     zoomback(0), undozoom(0), perpage(1, 3), nextpage(1), nextpage(1), prevpage(1), draw(1),
     mouse(0, 0, 50, 40), mouse(0, 1, 120, 100), mouse(0, 2, 120, 100), draw(0), write())
# Handlers that free another series when a series gets a point or is emptied.
seed('add-and-clear-handlers-free', 0,
     new('Line', FORM, 0), new('Bar', FORM, 1), new('Area', NOOWNER, 1), onafteradd_frees(0, 1),
     onclickseries_frees(1), onbackground_frees(0, 2), points2d(0, [(0, 1)]), onclear_frees(0, 1),
     clearpoints(0), mouseclick(0, 100, 75), draw(0), draw(1), write())
# Charts assigned and read into one another; series of other classes assigned; series
# moved up and down, switched off, fed twice and the chart cleared.
seed('charts-assigned-and-read', 1,
     new('Line', FORM, 0), new('Bar', FORM, 1), fill(0, 3), fill(1, 3), newaxis(1),
     assignchart(0, 1), readinto(1, 2), assignseries(0, 1), new('Pie', FORM, 0),
     assignseries(2, 0), seriesup(0, 2), seriesdown(0, 0), active(0, 0), secondsource(2, 0),
     draw(0), draw(1), draw(2), write(), clearchart(1), draw(1), write())

# Operations 47 and up are read only by programs whose first byte has bit 7 set (EXT); bit 6
# then frees the second window after the first at the end.
EXT, SECONDLAST = 0x80, 0x40
# A series on the second window's chart (the window made first), owned by the window or by
# the chart, with sample values, fed by a series of either window.
def window2series(cls, chartowned=0, samples=1, src=None, d3=0):
    flags = 8 * d3 + 16 * chartowned + 32 * samples + 64 * (src is not None)
    return [47, byte(lambda b: b % 5 == 0, lambda b: b & 120 == flags), C[cls],
            0 if src is None else src]
def freewindow2(): return [47, 1]
def writewindow2(): return [47, 2]
def readwindow2(): return [47, 3]       # its last layout, once it is freed
def readkept1(): return [47, 4]         # the first window's last layout (op 23)
# Names: 0 'Series1', 1 'Chart1', then the series followed in order, then the charts.
def renameseries(s, name): return [48, 1, s, name]
def renamechart(slot, name): return [48, 0, slot, name]  # slot 3: the second window's chart
PSCUSTOM = 5
def palettestyle(s, style): return [49, s, 0, style]
def palettesteps(s, n): return [49, s, 1, n - 1]
def addpalette(s, value, color=0): return [49, s, 2 + 7 * color, value & 0xff]
def usepalette(s, palette, colorrange): return [49, s, 3, palette + 2 * colorrange]
def defaultpalette(s, steps): return [49, s, 4, 2 * steps]
def clearpalette(s): return [49, s, 4, 1]
def numlevels(s, n): return [49, s, 6, 3 * (n - 1)]
def levelvalue(s, level, least): return [49, s, byte(lambda b: b % 7 == 6, lambda b: b >= least), 2 + 3 * level]
def assignfed(a, other=0, pick=0): return [50, a, other, pick]
def noviewlines(window2=0): return [51, 6 if window2 else 0]
# Window 1's layout (window2=0) naming a series of the second window, or the reverse.
def qualifiedwindow(name, window2=0, pick=0): return [51, 4 if window2 else 1, name, pick]
# A chart of a window written alone, naming a series of Form1 (form2=0) or Form2, picked
# among that window's series or (own=1) among the chart's own series' names.
def qualifiedchart(name, slot=0, window2=0, form2=0, own=0, pick=0):
    b = byte(lambda b: b % 3 == 2, lambda b: (b & 4 != 0) == bool(window2),
             lambda b: (b & 8 != 0) == bool(form2), lambda b: (b & 16 != 0) == bool(own))
    return [51, b, name] + ([] if window2 else [slot]) + [pick]

# A series of the second window fed by one of the first and one of the first fed by it; the
# windows written, the second freed, the first read later, the second read again later.
seed('second-window-sources', EXT,
     new('Line', FORM, 0), fill(0, 5), window2series('Bar', src=0), new('Line', FORM, 1),
     source(2, 1), draw(0), write(), writewindow2(), freewindow2(), draw(1), readkept1())
seed('second-window-read-later', EXT | SECONDLAST,
     new('Point3D', FORM, 0), fill(0, 4), window2series('Surface', chartowned=1, src=0),
     window2series('Line', samples=1), source(0, 2), writewindow2(), freewindow2(), readwindow2(),
     draw(0), write())
# Names the window already has: a chart-owned bar and a window-owned line both "Series1", a
# chart named as a series, a series of the second window named as one of the first.
seed('names-given-alike', EXT | 1,
     new('Line', FORM, 0), new('Bar', CHARTOWN, 1), renameseries(1, 0), renamechart(2, 2),
     window2series('Area'), renameseries(2, 2), renamechart(3, 3), write())
# A fed surface, colour grid and contour with custom, generated and cleared palettes and
# contour levels, drawn and written.
seed('palettes-of-fed-grids', EXT,
     new('Point3D', FORM, 0), fill(0, 6), new('Surface', FORM, 1), palettestyle(1, PSCUSTOM),
     source(1, 0), new('ColorGrid', FORM, 1), palettesteps(2, 5), addpalette(2, 40, 3),
     usepalette(2, 1, 0), source(2, 0), new('Contour', FORM, 0), numlevels(3, 4),
     levelvalue(3, 1, 20), palettestyle(3, PSCUSTOM), source(3, 0), write(), draw(0), draw(1),
     defaultpalette(1, 3), clearpalette(2), draw(1), write())
# Series assigned from the series they feed: a line and a surface whose copy is fed by them.
seed('assign-from-the-series-it-feeds', EXT | 2,
     new('Line', FORM, 1), fill(0, 4), marks(0, 1), clone(0, 0), marks(1, 0), source(1, 0),
     assignfed(0), new('Surface', FORM, 0), fill(2, 4), new('Bar', FORM, 1), assignfed(2, 3),
     draw(0), draw(1), write())
# A pie and a bar written without their view lines; layouts naming a source of the other
# window by its qualified name, a chart's with a name its own series have.
seed('layouts-as-a-person-writes-them', EXT,
     new('Pie', FORM, 0), fill(0, 4), new('Bar', FORM, 1), fill(1, 3), window2series('Pie'),
     noviewlines(), noviewlines(1), qualifiedwindow(0))
seed('qualified-source-in-an-earlier-window-layout', EXT | 1,
     new('Line', FORM, 0), fill(0, 4), new('Bar', FORM, 0), window2series('Line'),
     window2series('Bar', samples=0), qualifiedwindow(0, window2=1, pick=1), draw(0))
# A chart of the second window written alone, naming Form1's Series1 while holding a
# Series1 of its own, read into a live chart of another window.
seed('qualified-source-in-an-earlier-chart-layout', EXT | 1,
     new('Line', FORM, 0), fill(0, 4), new('Bar', FORM, 0), window2series('Line'),
     window2series('Bar', samples=0), qualifiedchart(0, window2=1, form2=0, own=1, pick=1),
     qualifiedchart(1, slot=0, form2=1, pick=0), draw(0))

# Operations 52 and up are read only by programs whose first byte has bits 7 and 5 set (EXT |
# WIN); bit 4 then makes the first window owned by the Application, bit 3 the second one.
WIN, APP1, APP2 = 0x20, 0x10, 0x08
# A series of one window fed by a series of the other (from_second: the source is on the
# second window), the source owned by its window (FORM), its chart (CHARTOWN) or nothing
# (NOOWNER), with stored points or sample values; the fed series owned by its window or its
# chart, fed by the source alone or by a list with a source of its own window first. The
# first window's chart is the one in the slot.
def crosslink(src, fed, slot=0, from_second=0, owner=FORM, stored=1, fedchart=0, withown=0, d3=0):
    b = from_second | 2 * owner | 8 * stored | 16 * fedchart | 32 * withown | 64 * d3
    return [52, b, C[src], C[fed], slot]
# Names alike: kind 0 a series of the first window (the pick-th of its series followed) named
# like the second window, 1 a series of the second named like the first, 2 the chart in slot
# pick named like the second window, 3 the second window named like the first, 4 the first
# like the second, 5 the first names given back.
def alike(kind, pick=0): return [53, byte(lambda b: b % 6 == kind, lambda b: b // 8 == pick)]
# Both windows saved, freed and read again; between the reads the caller may set a waiting
# source of the window read first to none ('none') or to an unfed series of its own ('own').
def reopen(second_freed_first=0, second_read_first=0, caller=None, pick=0):
    b = second_freed_first | 2 * second_read_first
    if caller is not None: b |= 4 | (8 if caller == 'own' else 0)
    return [54, b, pick]

# Windows as the program makes them (owned by the Application), fed across both ways, written,
# then saved, freed and read again in both orders.
seed('windows-of-the-application-reopened', EXT | WIN | APP1 | APP2,
     crosslink('Line', 'Bar'), crosslink('Bar', 'Line', from_second=1), write(), writewindow2(),
     reopen(), reopen(1, 1), draw(0))
# Chart-owned sources, alone and in a list with an own source, reopened with the fed window
# read first and then last.
seed('chart-owned-sources-reopened', EXT | WIN | APP2,
     crosslink('Line', 'Area', owner=CHARTOWN), crosslink('Bar', 'Line', from_second=1,
     owner=CHARTOWN, withown=1), reopen(0, 1), reopen(1, 0), write())
# Sources of no owner named on their chart, and sources with sample values only, in windows
# owned by nothing.
seed('ownerless-and-sample-sources-reopened', EXT | WIN | 1,
     crosslink('Point', 'Line', slot=2, owner=NOOWNER), crosslink('Line', 'Bar', owner=FORM,
     stored=0, fedchart=1), reopen(1, 1), writewindow2(), write())
# Names alike: a series of the first window named like the second, the second window named
# like the first, a chart named like the second window; written between.
seed('names-alike-across-windows', EXT | WIN,
     new('Line', FORM, 0), fill(0, 4), crosslink('Bar', 'Line', from_second=1), alike(0, 0),
     write(), writewindow2(), alike(5), alike(3), write(), writewindow2(), alike(5), alike(2, 0),
     writewindow2(), reopen())
seed('names-alike-in-windows-of-the-application', EXT | WIN | APP1 | APP2,
     crosslink('Line', 'Bar'), alike(3), alike(4), alike(1, 1), write(), reopen(0, 1))
# Waiting links given a value by the caller between the reads: none, then a series of its own.
seed('waiting-sources-set-by-the-caller', EXT | WIN | APP2,
     crosslink('Line', 'Bar'), crosslink('Area', 'Line', withown=1), reopen(0, 1, 'none'),
     reopen(1, 1, 'own', pick=1), write())
# Windows of the Application with links inside each window only: renamed alike (refused
# between windows of the Application), saved, freed and read again in both orders, the second
# window freed and read later.
seed('windows-reopened-with-links-of-their-own', EXT | WIN | APP1 | APP2 | 1,
     new('Line', FORM, 0), fill(0, 4), new('Bar', CHARTOWN, 1), source(1, 0), window2series('Area'),
     alike(3), alike(4), alike(0, 0), reopen(0, 0), reopen(1, 1), write(), writewindow2(),
     freewindow2(), readwindow2(), reopen(1, 0))
# A window-owned source of a window owned by nothing, the windows read again source first and
# fed first.
seed('window-owned-source-reopened-in-both-orders', EXT | WIN,
     crosslink('Line', 'Bar'), reopen(0, 0), reopen(1, 1), write(), writewindow2())

# Operations 55 and up are read only by programs whose first byte has bits 7, 5 and 2 set (EXT |
# WIN | THREE); the third window has the second one's owner.
THREE = 0x04
OWNWIN = 3  # a source of the fed series' own window
# A series on window fedwin (0, 1, 2: the first, second, third) fed by a list: each entry is
# (window or OWNWIN, owner, stored, class), a new series, or (window, 'existing', pick), a
# series already on that window's charts.
def listfed(fedwin, entries, fedcls='Line', fedchart=0):
    n = len(entries)
    r = [55, byte(lambda b: b % 3 == n - 1, lambda b: b // 3 % 3 == fedwin,
                  lambda b: (b & 16 != 0) == bool(fedchart)), C[fedcls]]
    for e in entries:
        if e[1] == 'existing':
            win, _, pick = e
            r += [byte(lambda b: b % 4 == win, lambda b: b & 32 != 0, lambda b: b // 64 == pick), 0]
        else:
            win, owner, stored, cls = e
            r += [byte(lambda b: b % 4 == win, lambda b: b // 4 % 3 == owner,
                       lambda b: (b & 16 != 0) == bool(stored), lambda b: b & 32 == 0), C[cls]]
    return r
# A chart made without an owner placed on window (0, 1, 2) in the empty chart slot, with a
# series owned by the window (FORM), the chart (CHARTOWN) or nothing (NOOWNER); with feeds, a
# new series of that class on the window's own chart fed by it.
def ownerless(slot, window, owner, cls, stored=1, feeds=None):
    b = byte(lambda b: b % 3 == slot, lambda b: (b & 4 != 0) == (window == 1),
             lambda b: (b & 8 != 0) == (window == 2), lambda b: b // 16 % 3 == owner,
             lambda b: (b & 64 != 0) == bool(stored), lambda b: (b & 128 != 0) == (feeds is not None))
    return [56, b, C[cls], C[feeds or cls]]
# Every open window saved, freed and read again: the orders are the permutations of the open
# windows' numbers in lexicographic order (for three: 0 123, 1 132, 2 213, 3 231, 4 312,
# 5 321); after each read but the last, an action on the window just read.
SAVE, SAVEALL, SETNONE, SETOWN, FREESOURCE = 1, 9, 2, 10, 5
def change_to(cls): return byte(lambda b: b % 6 == 3, lambda b: b // 8 % NCLASS == C[cls])
CLONE, ASSIGNCOPY = byte(lambda b: b % 6 == 4, lambda b: b & 8 != 0), 4
# The target reads an action (and its pick byte) for each of the windows but the last: give
# the number of windows open.
def reopenall(windows, freed=0, read=0, *acts):
    assert len(acts) <= windows - 1
    acts = list(acts) + [0] * (windows - 1 - len(acts))
    r = [57, freed, read]
    for a in acts: r += [a, 0] if isinstance(a, int) else list(a)
    return r
ALL3 = EXT | WIN | THREE

# Lists across three windows (Form1's, Form3's and its own source), the fed window read last or
# between the others; saved in between, their links in their places.
seed('list-of-three-windows-fed-window-read-last', ALL3 | 1,
     listfed(1, [(0, FORM, 1, 'Line'), (2, FORM, 1, 'Bar'), (OWNWIN, FORM, 1, 'Line')]),
     reopenall(3, 0, 1, SAVE, SAVEALL), reopenall(3, 5, 4, SAVEALL), write(), writewindow2())
seed('list-of-three-windows-of-the-application-sources-first', ALL3 | APP1 | APP2,
     listfed(1, [(0, CHARTOWN, 1, 'Line'), (2, NOOWNER, 1, 'Line'), (OWNWIN, FORM, 0, 'Area')]),
     listfed(2, [(OWNWIN, FORM, 1, 'Bar'), (0, 'existing', 0)]), reopenall(3, 1, 1, SAVE, SAVE))
# Between the reads the caller frees a source that a window read later names, changes the class
# of a fed series and copies one, in a window whose links are all there.
seed('sources-freed-changed-and-copied-between-reads', ALL3 | APP2,
     new('Line', FORM, 0), fill(0, 4), new('Bar', FORM, 0), source(1, 0),
     crosslink('Line', 'Bar'), reopenall(2, 0, 0, CLONE), reopenall(2, 1, 0, ASSIGNCOPY),
     reopenall(2, 0, 0, FREESOURCE), write(), writewindow2())
seed('fed-series-changed-in-the-window-read-first', ALL3,
     new('Line', FORM, 0), fill(0, 4), new('Bar', FORM, 0), source(1, 0),
     crosslink('Line', 'Bar'), reopenall(2, 1, 0, change_to('Area')), write(), writewindow2())
# Charts made without an owner on the windows, with series of every owner, written and read
# again with the windows.
seed('ownerless-charts-with-series-of-every-owner', ALL3,
     ownerless(2, 0, FORM, 'Bar'), crosslink('Line', 'Bar'), write(), writewindow2(),
     freechart(2), ownerless(2, 1, CHARTOWN, 'Line', stored=0), freechart(2),
     ownerless(2, 1, NOOWNER, 'Pie'), draw(2), write(), writewindow2(), reopenall(2, 1, 1))

# Operations 58 and up are read only by programs whose first byte is LATER: its next byte is
# read as the first byte of the others, with EXT | WIN | THREE set.
LATER = 0x7C
def later(name, flags, *ops): seed(name, LATER, [flags], *ops)
OFF, ELSEWHERE = 1, 2  # where the chart's series is when the chart is freed (0: on it)
# A chart a window owns (pick: 0-2 the chart slots, 3 the second window's, 4 the third's) freed
# while its window stays open; first a series owned by it, on it, off it or shown on another
# window's chart, feeds a new series of another window (samewindow: of another chart of its
# own window), alone or behind a source of the fed series' own window.
def freechartopen(pick, where=0, samewindow=0, ownfirst=0, cls='Line', fedcls='Line'):
    b = byte(lambda b: b % 5 == pick, lambda b: b // 5 % 3 == where,
             lambda b: b // 15 % 2 == samewindow, lambda b: (b & 128 != 0) == bool(ownfirst))
    return [58, b, C[cls], C[fedcls]]
# A chart a window owns placed on another open window (to: the to-th open window other than
# the one it is on); named: a new series of the chart named like a series of its owner (pick);
# feed: a new series of another window fed by a series of the owner, that window written.
def placechart(pick, to=0, named=0, feed=0, namepick=0, cls='Line', fedcls='Line'):
    b = byte(lambda b: b % 5 == pick, lambda b: b // 5 % 13 == to,
             lambda b: (b & 64 != 0) == bool(named), lambda b: (b & 128 != 0) == bool(feed))
    return [59, b, namepick, C[cls], C[fedcls]]
# Window fedwin (0-2) fed by count (1-12) new windows: by a list, or one series each; with
# close, those windows are saved and freed one by one (order 0 in list order, 1 reversed, 2
# odd places first, 3 from the middle) and read again (readreversed: in the reverse order).
def manyfed(count, fedwin=0, aslist=1, chartowned=0, close=0, order=0, readreversed=0, cls='Line'):
    f = aslist | 2 * chartowned | 4 * close | 8 * order | 32 * readreversed
    return [60, count - 1 + 12 * fedwin, f, C[cls]]
# A new window owned by window owner (0-2) with a series; a series of the owner fed by it, or
# (reverse) a series of the owned window fed by the owner's series pick.
def ownedwindow(owner, chartowned=0, reverse=0, pick=0, cls='Line', fedcls='Line'):
    b = owner + 4 * chartowned + 8 * reverse + 16 * pick
    return [61, b, C[cls], C[fedcls]]
# Window slot (0-2) saved, freed and read again, then a new series of another window (fedpick)
# fed by code by its series pick, and that window written.
def linkreadagain(slot, fedpick=0, pick=0, fedcls='Line'):
    return [62, slot + 3 * fedpick, pick, C[fedcls]]
# A side window (pick) closed while the others stay open, read again unless forgood.
def closeside(pick, forgood=0): return [63, pick + 128 * forgood]

# Programs of the later operations that pass today.
# A chart freed while its window stays open: its series fed a series of another chart of the
# window; then a chart-owned series behind an own source of the second window.
later('chart-freed-with-a-fed-series-of-its-window', 0,
      new('Area', FORM, 1), freechartopen(0, samewindow=1))
later('chart-freed-with-its-series-behind-an-own-source', 0,
      crosslink('Area', 'Line', slot=1), freechartopen(0, 0, ownfirst=1))
# Form1's chart placed on Form2 by code, Form2 fed by a series of Form1, then every window
# saved, freed and read again.
later('chart-placed-on-another-window-feeding-it', APP1 | APP2,
      crosslink('Line', 'Bar', slot=1), placechart(0, 0, feed=1), write(), reopenall(2, 1, 1))
# Each window read again, then linked to by code from another window, which is written at once.
later('windows-read-again-and-linked-by-code', APP1 | APP2,
      new('Line', FORM, 0), fill(0, 4), crosslink('Bar', 'Line', from_second=1),
      linkreadagain(0), listfed(2, [(1, FORM, 1, 'Line')]), linkreadagain(1, 1),
      linkreadagain(2, 0, 1))

# Programs that showed faults: those mended are written into the regressions, those not mended
# yet into the folder of open inputs, each with a line in its README saying what it shows.
opendir = os.path.join(out, '..', '..', 'open', 'chart_operations')
regdir = os.path.join(out, '..', '..', 'regressions', 'chart_operations')
os.makedirs(opendir, exist_ok=True)
os.makedirs(regdir, exist_ok=True)
MENDED = {
    'chart-owned-source-freed-with-its-chart-waits-under-the-charts-name',
    'chart-owned-source-shown-on-another-window-freed-with-its-chart',
    'chart-placed-on-another-window-with-a-series-named-like-its-owners',
    'window-fed-by-eight-windows-is-written',
    'window-fed-by-windows-read-again-is-written',
    'window-owned-by-a-window-fed-by-its-owner',
    'window-owned-by-a-window-feeds-its-owner',
    'sources-of-windows-closed-out-of-list-order-wait-out-of-place',
    'source-of-no-owner-on-a-closing-windows-chart-does-not-wait',
}
def laterfault(name, flags, *ops):
    folder = regdir if name in MENDED else opendir
    open(os.path.join(folder, name), 'wb').write(bytes([LATER, flags] + [b for op in ops for b in op]))
# A series owned by the first window's chart, taken off it, feeds the second window; the chart
# is freed while its window stays open.
laterfault('chart-owned-source-freed-with-its-chart-waits-under-the-charts-name', 0,
           new('Area', FORM, 1), crosslink('Area', 'Line'), freechartopen(0, OFF))
# The same behind an own source of the fed series, the source shown on the second window.
laterfault('chart-owned-source-shown-on-another-window-freed-with-its-chart', 0,
           crosslink('Area', 'Line', slot=1), freechartopen(0, ELSEWHERE, ownfirst=1))
# Form1's chart placed on Form2; a series of it named like Form1's Series1; Form2 fed by Form1's
# Series1 and written.
laterfault('chart-placed-on-another-window-with-a-series-named-like-its-owners', APP1 | APP2,
           crosslink('Line', 'Bar', slot=1), placechart(0, 0, named=1, feed=1))
# The first window fed by eight windows in one list, and written.
laterfault('window-fed-by-eight-windows-is-written', APP2, manyfed(8, 0))
# The second window fed by Form1 and by three windows closed and read again, then written.
laterfault('window-fed-by-windows-read-again-is-written', 0,
           crosslink('Line', 'Bar'), manyfed(3, 1, aslist=0, close=1, order=1, readreversed=1),
           writewindow2())
# A window owned by Form1 feeds Form1's series, and Form1 is written; the reverse.
laterfault('window-owned-by-a-window-feeds-its-owner', APP1, crosslink('Line', 'Bar'), ownedwindow(0))
laterfault('window-owned-by-a-window-fed-by-its-owner', APP1,
           crosslink('Line', 'Bar'), ownedwindow(0, reverse=1))
# Seven windows feed one list; closed in another order than the list's, they wait out of place.
laterfault('sources-of-windows-closed-out-of-list-order-wait-out-of-place', APP2,
           manyfed(7, 0, close=1, order=2))
# A series of no owner on Form1's chart feeds Form2; Form1 closes first.
laterfault('source-of-no-owner-on-a-closing-windows-chart-does-not-wait', 0,
           crosslink('Line', 'Bar', owner=NOOWNER), reopenall(2, 0, 0))
