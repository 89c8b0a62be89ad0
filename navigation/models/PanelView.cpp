/*
 * Keeps the panel's parameters in their own type beside the base copy, and reports closing
 * immediately after hiding the panel.
 */
#include "navigation/models/PanelView.h"

namespace TarvoNavigation::Models {

void PanelView::OpenPanel(PanelParamsPtr params) {
  _parameters = params;
  Open(std::move(params));
}

void PanelView::ClosePanel() {
  Close();
  OnClosed();
}

void PanelView::Open(PanelParamsPtr params) { ContentBase::Open(ContentParamsPtr(std::move(params))); }

}  // namespace TarvoNavigation::Models
