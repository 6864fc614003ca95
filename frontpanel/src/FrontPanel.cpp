/*
 * Holds the single shared context, constructed on the first FrontPanel() call.
 */
#include "FrontPanel.h"

FrontPanelContext& FrontPanel()
{
    static FrontPanelContext context;
    return context;
}
