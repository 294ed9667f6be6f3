/*
 * Switches on the kind to make a heap command; the page step header also brings in the two base
 * classes.
 */
#include "conference/Ds/CDSCmdFactory.h"

#include "conference/Ds/CDSCmdPageStepData.h"

CDSCmdBase* CDSCmdFactory::CreateCmd(int kind) {
    switch (kind) {
        case DSCMD_BASE:
            return new CDSCmdBase;
        case DSCMD_PAGEDATA:
            return new CDSCmdPageData;
        case DSCMD_PAGESTEPDATA:
            return new CDSCmdPageStepData;
        default:
            return nullptr;
    }
}
