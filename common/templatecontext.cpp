#include "common/templatecontext.h"

#include "common/config.h"
#include "common/templateobjectlookup.h"

TemplateContext::TemplateContext(const TemplateSources& sources) {
    for (unsigned index = 0; index < setCount; ++index)
        sets[index] = new TemplateVariableSet(sources.config, sources.lookup);
    addDeviceVariables(*sets[0], sources);
    addDeviceTypeVariables(*sets[1], sources);
    addServiceVariables(*sets[2], sources);
    addServiceVariables(*sets[3], sources);
    addServiceTimeVariables(*sets[3]);
    addProbeVariables(*sets[4], sources);
    addProbeTypeVariables(*sets[5]);
    addNetworkVariables(*sets[6], sources);
    addNetMapVariables(*sets[7], sources);
    addSnmpInterfaceVariables(*sets[8]);
    addRouterInterfaceVariables(*sets[9]);
    addDeviceVariables(*sets[10], sources);
    addDeviceTypeVariables(*sets[10], sources);
    addServiceVariables(*sets[11], sources);
    addServiceTimeVariables(*sets[11]);
    addDeviceVariables(*sets[11], sources);
    addDeviceTypeVariables(*sets[11], sources);
    addProbeVariables(*sets[11], sources);
    addProbeTypeVariables(*sets[11]);
}

TemplateContext::~TemplateContext() = default;
