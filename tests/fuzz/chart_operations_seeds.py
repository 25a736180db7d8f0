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
