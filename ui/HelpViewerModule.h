#pragma once
// Finding and loading the help viewer module (HelpViewer.h). Start-up only asks whether
// the viewer's runtime is there; the module is loaded, and the web engine started, the
// first time a viewer is created.
#include <memory>
#include <string>

#include "HelpViewer.h"

// The module file: the program folder's "quorvel_help.so", unless set otherwise.
std::string HelpViewerModulePath();
// Tests point this at the module of the build; empty restores the program folder's.
void SetHelpViewerModulePath(const std::string& path);

// True when the module file exists and so does the web engine's helper process (the one
// QTWEBENGINEPROCESS_PATH names, else Qt's own). Loads nothing.
bool HelpViewerRuntimePresent();

// The environment the web engine reads when it starts, as the help viewer needs it:
// quiet and off the network (QTWEBENGINE_CHROMIUM_FLAGS keeps flags already given and
// adds ours), software drawing, and without its sandbox when running as root (which the
// sandbox refuses). Run before the first viewer is created.
void PrepareHelpViewerEnvironment();

// Loads the module (once) and creates a viewer on `parent`; null when the module can not
// be loaded or refuses. Nothing is shown to the user either way.
std::unique_ptr<IHelpViewer> CreateHelpViewer(QWidget* parent, IHelpViewerHost& host);
