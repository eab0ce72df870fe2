/* The one list of the host's TOOLKIT calls.
 *
 * Each line is TK_FN(result, name, (parameters), (argument names)); a call
 * that takes text arguments after its fixed ones is
 * TK_FN_VA(result, name, (fixed parameters), (fixed argument names), last fixed
 * argument), and the host receives those text arguments as a va_list.
 * The declarations, the add-in-side forwarders and the host's function table
 * are all generated from this list: a new call is one new line here (and its
 * behaviour in the host).
 *
 * Include this file only after defining TK_FN and TK_FN_VA. */

/* Models and drawings */
TK_FN(ProError, ProMdlCurrentGet, (ProMdl* p_mdl), (p_mdl))
TK_FN(ProError, ProMdlTypeGet, (ProMdl mdl, ProMdlType* p_type), (mdl, p_type))
TK_FN(ProError, ProDrawingViewsCollect, (ProDrawing drawing, ProView** p_views), (drawing, p_views))
TK_FN(ProError, ProDrawingViewSolidGet, (ProDrawing drawing, ProView view, ProSolid* p_solid), (drawing, view, p_solid))

/* Host arrays */
TK_FN(ProError, ProArrayAlloc, (int n_objs, int obj_size, int reallocation_size, ProArray* p_array),
      (n_objs, obj_size, reallocation_size, p_array))
TK_FN(ProError, ProArraySizeGet, (ProArray array, int* p_size), (array, p_size))
TK_FN(ProError, ProArrayFree, (ProArray* p_array), (p_array))

/* Features */
TK_FN(ProError, ProSolidFeatstatusGet,
      (ProSolid solid, int** p_feat_id_array, ProFeatStatus** p_status_array, int* p_num_features),
      (solid, p_feat_id_array, p_status_array, p_num_features))
TK_FN(ProError, ProFeatureInit, (ProSolid solid, int feat_id, ProFeature* p_feature), (solid, feat_id, p_feature))
TK_FN(ProError, ProFeatureTypeGet, (ProFeature* p_feature, ProFeattype* p_type), (p_feature, p_type))
TK_FN(ProError, ProFeatureGeomitemVisit,
      (ProFeature* p_feature, ProType item_type, ProGeomitemAction action, ProGeomitemFilter filter,
       ProAppData app_data),
      (p_feature, item_type, action, filter, app_data))

/* Selections */
TK_FN(ProError, ProSelectionAlloc, (ProAsmcomppath* p_cmp_path, ProModelitem* p_mdl_item, ProSelection* p_selection),
      (p_cmp_path, p_mdl_item, p_selection))
TK_FN(ProError, ProSelbufferClear, (void), ())
TK_FN(ProError, ProSelbufferSelectionAdd, (ProSelection selection), (selection))

/* Messages */
TK_FN_VA(ProError, ProMessageDisplay, (const ProWchar* file_name, const char* key), (file_name, key), key)
TK_FN(ProError, ProMessageIntegerRead, (const int* range, int* p_value), (range, p_value))

/* Commands and menus */
TK_FN(ProError, ProCmdActionAdd,
      (const char* action_name, uiCmdCmdActFn action, uiCmdPriority priority, uiCmdAccessFn access_func,
       ProBoolean allow_in_non_active_window, ProBoolean allow_in_accessory_window, uiCmdCmdId* p_action_id),
      (action_name, action, priority, access_func, allow_in_non_active_window, allow_in_accessory_window,
       p_action_id))
TK_FN(ProError, ProMenubarmenuPushbuttonAdd,
      (const char* parent_menu, const char* push_button_name, const char* push_button_label,
       const char* one_line_help, const char* neighbor, ProBoolean add_after_neighbor, uiCmdCmdId action_id,
       const ProWchar* file_name),
      (parent_menu, push_button_name, push_button_label, one_line_help, neighbor, add_after_neighbor, action_id,
       file_name))

/* User interface */
TK_FN(ProError, ProUIResourcepathStore, (const ProWchar* path), (path))
TK_FN(ProError, ProUIDialogExit, (const char* dialog, int status), (dialog, status))
