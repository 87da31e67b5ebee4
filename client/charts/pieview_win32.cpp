#include "gui/win32.h"

#include "client/charts/pieview.h"

#include "gui/window.h"

// A pie or bar chart is at least this big.
static const Point smallestView(100, 70);

PieView::PieView(Session* session, FontManager* fonts, IBase* parent) : PieDrawer(session, fonts), parent(parent) {}

void PieView::setUp() {
    window = make<CanvasWindow>(parent, this, DrawerCanvasArgs(smallestView));
    parent = nullptr;
}

PieView::~PieView() {}

IWindow* PieView::getWindow() const { return window ? window->getWindow() : nullptr; }

BarView::BarView(Session* session, FontManager* fonts, IBase* parent) : BarDrawer(session, fonts), parent(parent) {}

void BarView::setUp() {
    window = make<CanvasWindow>(parent, this, DrawerCanvasArgs(smallestView).tabStop());
    parent = nullptr;
}

BarView::~BarView() {}

IWindow* BarView::getWindow() const { return window ? window->getWindow() : nullptr; }
