/*
 * Defines the declared categories with the names that logging filter rules match.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(lcCore, "quorix.core")
Q_LOGGING_CATEGORY(lcService, "quorix.service")
Q_LOGGING_CATEGORY(lcTray, "quorix.tray")
Q_LOGGING_CATEGORY(lcApp, "quorix.app")
Q_LOGGING_CATEGORY(lcWindow, "quorix.window")
