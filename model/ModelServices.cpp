#include "model/ModelServices.h"

bool FreeingWholeFile = false;
bool PlaceIndexSuspended = false;

TModelServices &ModelServices()
{
    static TModelServices services;
    return services;
}
