/*
 * Holds the one set of report services that all callers share.
 */
#include "core/ReportServices.h"

namespace Globel {

ReportServices &ReportEngine()
{
    static ReportServices services;
    return services;
}

} // namespace Globel
