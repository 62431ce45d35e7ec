// The text-mode windowing library: the text screen, widgets, tables,
// windows and the desktop.
#pragma once

#include "txt_desktop.h"
#include "txt_gui.h"
#include "txt_io.h"
#include "txt_label.h"
#include "txt_main.h"
#include "txt_separator.h"
#include "txt_strut.h"
#include "txt_table.h"
#include "txt_utf8.h"
#include "txt_widget.h"
#include "txt_window.h"
#include "txt_window_action.h"
