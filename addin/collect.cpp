// The command KARVO_TEST_FUNCTION: refills the selection buffer with the
// features of one type of the solid in the current drawing's first view, or
// with their geometry items.
#include "addin.h"

namespace {

const char prompt_key[] = "USER %0s";
const ProType geomitem_type = 6;
const ProFeattype default_feature_type = 955;
const int mode_features = 0;
const int mode_geomitems = 1;

}  // namespace

extern "C" {

ProError add_geomitem_to_selbuffer(ProGeomitem* p_geomitem, ProError /*status*/, ProAppData /*app_data*/) {
    ProSelection sels;
    if (ProSelectionAlloc(NULL, p_geomitem, &sels) == PRO_TK_NO_ERROR) ProSelbufferSelectionAdd(sels);
    return PRO_TK_NO_ERROR;
}

int collect_features_action(void) {
    ProError status;
    ProMdl mdl;
    ProMdlType mdl_type;
    ProView* views = NULL;
    int views_index = 0;
    ProSolid view_mdl;
    int f_type_to;
    int f_mode;
    int* p_feat_id_array = NULL;
    ProFeatStatus* p_status_array = NULL;
    int p_num_features = 0;
    ProFeature p_feat;
    ProFeattype f_type;
    ProSelection sels;

    status = ProMdlCurrentGet(&mdl);
    if (status != PRO_TK_NO_ERROR) return status;

    if (ProMdlTypeGet(mdl, &mdl_type) != PRO_TK_NO_ERROR || mdl_type != PRO_MDL_DRAWING) return PRO_TK_NO_ERROR;

    // The view array is the host's: it is read here and never freed.
    status = ProDrawingViewsCollect(mdl, &views);
    if (status != PRO_TK_NO_ERROR) return status;
    status = ProArraySizeGet((ProArray)views, &views_index);
    if (status != PRO_TK_NO_ERROR) return status;
    if (views_index < 1) return PRO_TK_NO_ERROR;

    status = ProDrawingViewSolidGet(mdl, views[0], &view_mdl);
    if (status != PRO_TK_NO_ERROR) return status;

    ProSelbufferClear();

    f_type_to = default_feature_type;
    ProMessageDisplay(msg_file, prompt_key, "Enter Collect Feature [955:EXTRUDE 1238:FORM]");
    ProMessageIntegerRead(NULL, &f_type_to);

    f_mode = mode_geomitems;
    ProMessageDisplay(msg_file, prompt_key, "Choose Collect Mode [0:FEATURE 1:GEOMITEM]");
    ProMessageIntegerRead(NULL, &f_mode);
    if (f_mode != mode_features && f_mode != mode_geomitems) f_mode = mode_geomitems;

    status = ProArrayAlloc(0, sizeof(int), 1, (ProArray*)&p_feat_id_array);
    if (status != PRO_TK_NO_ERROR) return status;
    status = ProArrayAlloc(0, sizeof(ProFeatStatus), 1, (ProArray*)&p_status_array);
    if (status != PRO_TK_NO_ERROR) {
        ProArrayFree((ProArray*)&p_feat_id_array);
        return status;
    }

    // The host may move both arrays while it fills them: their handles are
    // read only after this call.
    if (ProSolidFeatstatusGet(view_mdl, &p_feat_id_array, &p_status_array, &p_num_features) != PRO_TK_NO_ERROR)
        p_num_features = 0;

    // Every id is tried, whatever its status; only the last ProFeatureInit
    // decides the command's status.
    status = PRO_TK_NO_ERROR;
    for (int i = 0; i < p_num_features; i++) {
        status = ProFeatureInit(view_mdl, p_feat_id_array[i], &p_feat);
        if (status != PRO_TK_NO_ERROR) continue;
        if (ProFeatureTypeGet(&p_feat, &f_type) != PRO_TK_NO_ERROR || f_type != f_type_to) continue;
        if (f_mode == mode_features) {
            if (ProSelectionAlloc(NULL, &p_feat, &sels) == PRO_TK_NO_ERROR) ProSelbufferSelectionAdd(sels);
        } else {
            ProFeatureGeomitemVisit(&p_feat, geomitem_type, add_geomitem_to_selbuffer, NULL, (ProAppData)view_mdl);
        }
    }

    ProArrayFree((ProArray*)&p_status_array);
    ProArrayFree((ProArray*)&p_feat_id_array);
    return status;
}

}  // extern "C"
