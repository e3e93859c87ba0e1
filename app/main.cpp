#include "app/linewright_app.h"

wxIMPLEMENT_APP(LinewrightApp);
