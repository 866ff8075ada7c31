# Units compiled on their own in unity builds: each defines file-local names (constants, helpers,
# test fixtures) that another unit of its library also defines, so the two cannot share a batch.
# The comment names the clashing names.
set(ZRG_UNITY_EXCLUDED
  app/AutoUpdateOptions.cpp  # GModule
  app/DM_Languages.cpp  # GModule
  app/gui/ProgressWindow.cpp  # CentreOnScreen
  catalogue/catalogues/CatCollection.cpp  # TextLoadingFailed, TextInvalidCount
  catalogue/gui/CatItemBlocks.cpp  # NewLabel
  catalogue/gui/CatItemEditors.cpp  # KDiagnosisHint
  catalogue/gui/CatItemTabEditors.cpp  # KTabIndex
  catalogue/gui/CatManager.cpp  # KWindowSettings, KButtonHeight, KComboHeight
  catalogue/gui/CatProducerForms.cpp  # KTabIndex
  catalogue/gui/CatSelectionForms.cpp  # KWindowSettings, KButtonHeight, KComboHeight
  catalogue/gui/CustomCatForm.cpp  # KWindowSettings
  catalogue/variables/VarFormula.cpp  # ValueKindText
  controls/gui/databound/QXDBMemo.cpp  # IsBlank
  controls/gui/diagnostics/ErrList.cpp  # RoundEven
  controls/gui/diagnostics/ErrListExt.cpp  # RoundEven
  controls/gui/diagnostics/ErrListItemsVisibility.cpp  # Bgr
  controls/gui/dialogs/SelectIcon.cpp  # KSettingsKind
  controls/gui/edits/NumEdit.cpp  # helpers
  controls/gui/edits/QXControls.cpp  # KFieldEmpty
  controls/gui/edits/QXEdit.cpp  # IsBlank
  controls/gui/files/IconBrowser.cpp  # KSettingsKind
  controls/gui/hints/QXHintWindow.cpp  # ColorBtnShadow, ColorBtnHighlight
  controls/gui/hints/QXShape.cpp  # RoundEven
  controls/gui/pulldowns/PullDownForm.cpp  # KBtnShadow
  controls/gui/pulldowns/PullDownSBtn.cpp  # helpers
  graph/DM_CatLabelStyles.cpp  # KTextStandardStyle, KTextStandardStyleHint
  graph/DM_GraphAppl.cpp  # GModule
  graph/LineObject.cpp  # RaiseIndexOutOfRange
  graph/PictureObject.cpp  # WithSign
  graph/PolygonObject.cpp  # RaiseIndexOutOfRange
  graph/RIPImage.cpp  # TWaitCursor
  graph/RectangleObject.cpp  # RaiseIndexOutOfRange, WithSign
  graph/VectPicture.cpp  # KInvalidCountText
  graph/ZoneWithBorderArea.cpp  # KInvalidCountText
  graph/gui/DrawWnd.cpp  # ColorOf
  graph/gui/DrawingModuleDialogsGui.cpp  # ColorOf
  graph/gui/GlueResult.cpp  # Text
  graph/gui/GraphPicturesGluer.cpp  # Text, Named
  graph/gui/LayerForm.cpp  # helpers
  graph/gui/LayersForm.cpp  # KHelpContext, Text, ColorOf
  graph/gui/PictureProp.cpp  # Text, Named
  graph/gui/PlotDialogs.cpp  # helpers
  graph/gui/PlotPrev.cpp  # Text
  lib/collections/SortedCollection.cpp  # KInvalidCountText
  lib/numbers/FormulaEvaluator.cpp  # IsDigit
  lib/streams/ObjectStream.cpp  # KUndefinedInteger
  lib/system/SystemHelpers.cpp  # KFuchsia
  lib/text/NumberedTexts.cpp  # helpers
  lib/text/TextHelpers.cpp  # IsBlank
  pipes/CatInsulationsModule.cpp  # Def
  pipes/CatPipeItem.cpp  # KInvalidCountText
  pipes/CatPipesModule.cpp  # helpers
  pipes/CatPumpsModule.cpp  # helpers
  pipes/CatWaterSourcesModule.cpp  # helpers
  pipes/DatPipeType.cpp  # KInvalidCountText, Def
  pipes/DnPullDownLists.cpp  # IsCopperCode
  pipes/PipeDnItem.cpp  # Def
  pipes/PumpSelectionSettings.cpp  # helpers
  project/DatClimat.cpp  # GModule
  project/DatProjectItem.cpp  # KCode1
  project/FloorItems.cpp  # KTextMessage
  project/gui/DatRoomsForm.cpp  # helpers
  records/fields/IntegerFields.cpp  # SettingsSection
  records/gui/LookUpList.cpp  # KEditEntryHintText, KEditEntryCaptionText
  results/MatSetRows.cpp  # ByOccurrence
  results/PrnZRGResults.cpp  # GModule, FieldText
  results/gui/F_ResPrnZRG.cpp  # KSection, KSplitterKey, KIdRole
  rooms/CatRadiatorFamilies.cpp  # helpers
  rooms/CatRadiatorItem.cpp  # KSearchOrderNumbers
  rooms/CatRadiatorsModule.cpp  # helpers
  rooms/CatRadiatorsSeriesItem.cpp  # Defined
  rooms/DatHeatSourcesCOCommon.cpp  # helpers
  rooms/DatRadiatorsCommon.cpp  # helpers
  rooms/DatRoomGroup.cpp  # FindValve, FindCabinet
  rooms/RoomRadiatorDesign.cpp  # ProgramChoice, Defined
  rooms/RoomReceivers.cpp  # Defined
  rooms/gui/CatRadiatorItemForms.cpp  # KTabIndex
  rooms/gui/HeatSourceItemWindows.cpp  # KSettingsSection
  tables/gui/PrintFormat.cpp  # Text, MakeButton
  tables/gui/PrintPrev.cpp  # Text
  tables/gui/SearchDialogs.cpp  # helpers
  tables/gui/TabEdit.cpp  # TwoLineFeeds
  tests/app/AutoUpdateTest.cpp  # WriteFile
  tests/app/gui/UpdateDialogsTest.cpp  # Screenshot
  tests/catalogue/catalogues/CatFindIndexTest.cpp  # TestCatInfo
  tests/catalogue/catalogues/CatFindTest.cpp  # TestCatInfo, SymbolOf
  tests/catalogue/documents/CatDocModuleTest.cpp  # NewDoc
  tests/catalogue/documents/DocTreeTest.cpp  # NewDoc
  tests/catalogue/gui/CatEditTreeFormTest.cpp  # SaveScreenshot
  tests/catalogue/gui/CatExTest.cpp  # SaveScreenshot
  tests/catalogue/gui/CatItemEditorsTest.cpp  # Product, SaveScreenshot
  tests/catalogue/gui/CatProducerFormsTest.cpp  # SaveScreenshot
  tests/catalogue/gui/TreeCatPopUpTest.cpp  # SaveScreenshot
  tests/catalogue/items/CatRecordsTest.cpp  # TestCatInfo
  tests/catalogue/modules/CatDataModuleTest.cpp  # Product
  tests/catgen/ShippedCataloguesTest.cpp  # SourceFolder
  tests/catgen/SmallHouseTest.cpp  # SourceFolder
  tests/catgen/TemplateProjectTest.cpp  # ReadAll
  tests/controls/gui/databound/QXDBEditTest.cpp  # SaveShot
  tests/controls/gui/databound/QXDBWindowTest.cpp  # SaveShot
  tests/controls/gui/dialogs/TextEditorTest.cpp  # SaveShot, WhenShown
  tests/controls/gui/edits/ChoiceControlsTest.cpp  # SaveShot
  tests/controls/gui/edits/QXEditTest.cpp  # SaveShot
  tests/controls/gui/hints/HintWindowTest.cpp  # SaveShot
  tests/controls/gui/lists/SortFormatTest.cpp  # SaveShot
  tests/controls/gui/tabs/TabSetsTest.cpp  # SaveShot
  tests/graph/CatBlockItemTest.cpp  # Entry
  tests/graph/DrawingPrimitivesTest.cpp  # KRed, Canvas
  tests/graph/EllipseObjectTest.cpp  # KRed
  tests/graph/PictureObjectTest.cpp  # Plan
  tests/lib/text/TextMarkupTest.cpp  # U
  tests/pipes/PumpSelectionTest.cpp  # Head
  tests/results/MatSetRowsTest.cpp  # Stored, ReadBack
  tests/results/MaterialsPrintoutTest.cpp  # HaveTools
  tests/results/PrnMaterialsTest.cpp  # Cell
  tests/results/PrnZRGResultsTest.cpp  # HaveTools
  tests/rooms/RoomRadiatorTableTest.cpp  # KCooling
  tests/rooms/gui/CatRadiatorItemFormsTest.cpp  # SaveShot
  tests/rooms/gui/DatRoomItemFormTest.cpp  # Screenshot
  tests/rooms/gui/HeatSourceWindowsTest.cpp  # SaveShot
  tests/tables/TabDataTest.cpp  # S
  tests/tables/TabViewFormatTest.cpp  # S
  tests/tables/gui/DBTabDataTest.cpp  # S
  tests/tables/gui/TabCommandsTest.cpp  # S
  tests/tables/gui/TabFormatDialogsTest.cpp  # SaveShot
  tests/tables/gui/TabWindowTest.cpp  # S
  tests/underfloor/AutomationSelectionTest.cpp  # BarSize
  tests/underfloor/DatUFRadiatorTest.cpp  # U
  tests/underfloor/UFCoilSelectionTest.cpp  # U
  tests/underfloor/UFConstructionCalcTest.cpp  # U, Undef
  tests/underfloor/UFConstructionCatalogueTest.cpp  # Undef
  tests/underfloor/UFConstructionTest.cpp  # U
  tests/underfloor/UFConstructionTrialTest.cpp  # Undef
  tests/underfloor/UFFollowerElementsTest.cpp  # Taken
  tests/underfloor/UFPipeElementsTest.cpp  # Taken, TRange, EveryKind
  tests/underfloor/UFRadTsOptymalizatorTest.cpp  # U
  tests/underfloor/gui/CatUFRadiatorCalcPageTest.cpp  # Screenshot
  tests/underfloor/gui/CatUFSystemElementItemFormsTest.cpp  # Screenshot
  tests/underfloor/gui/DatUFRadSelecionFormTest.cpp  # Screenshot
  tests/underfloor/gui/NewCatUFSystemElementItemFormTest.cpp  # Screenshot
  tests/valves/fittings/CatFittGroupsTest.cpp  # KUnknownMember, Bytes
  tests/valves/fittings/CatFittItemsTest.cpp  # Bytes
  tests/valves/items/DztRowsTest.cpp  # Stored
  tests/valves/kinds/CatDztFMItemTest.cpp  # Undef
  tests/valves/kinds/CatDztSeriesItemTest.cpp  # Bytes
  tests/valves/modules/CatFittModuleTest.cpp  # Fitting
  tests/valves/placed/DatDztTest.cpp  # Bytes
  tests/valves/runs/PipeRunFittingsTest.cpp  # DW, AG, IG
  underfloor/CatAutomationSystemsItem.cpp  # KInvalidCountText
  underfloor/CatPlastyfikatorItem.cpp  # Def
  underfloor/CatSzafkaDoRozdzielaczyItem.cpp  # Def
  underfloor/CatUFBoardElementItems.cpp  # KDnzTolerance, Def, Positive
  underfloor/CatUFFixingElementItems.cpp  # KNoSpacingStepWarning, KDnzTolerance, KSpacingTolerance
  underfloor/CatUFFollowerElementItems.cpp  # OrZero
  underfloor/CatUFLayerElementItems.cpp  # Def
  underfloor/CatUFMeshElementItems.cpp  # Or
  underfloor/CatUFPipeElementItems.cpp  # KDnzTolerance
  underfloor/CatUFPipeGuideElementItems.cpp  # Def
  underfloor/CatUFPlateItem.cpp  # KInvalidCountText
  underfloor/CatUFRadiatorItem.cpp  # KSpacingTolerance
  underfloor/CatUFRoomElementItems.cpp  # Or
  underfloor/CatUFSystemItem.cpp  # KInvalidCountText
  underfloor/DMCatAutomationSystemsElements.cpp  # helpers
  underfloor/DMCatBCMat.cpp  # helpers
  underfloor/DMCatBCMatLam.cpp  # helpers
  underfloor/DMCatBCMatR.cpp  # KTolerance
  underfloor/DMCatUFPlates.cpp  # helpers
  underfloor/DMCatUFRadiators.cpp  # helpers
  underfloor/DMCatUFSystemElements.cpp  # helpers
  underfloor/DMCatUFSystems.cpp  # helpers
  underfloor/DMUFRadTsOpt.cpp  # TKind
  underfloor/DatUFRadiator.cpp  # Def
  underfloor/DatUFRadiators.cpp  # Def
  underfloor/DatUFRadiatorsCommon.cpp  # Defined
  underfloor/EN1264TypeB.cpp  # Tiny, ElevenTenthsOverPi, CoverFactorNumerator
  underfloor/EN1264TypesDG.cpp  # Tiny, CoverFactorNumerator
  underfloor/ElementMatItems.cpp  # Def, DefI
  underfloor/ElementMatSetResults.cpp  # Def
  underfloor/UFCoilSelection.cpp  # Def
  underfloor/UFConstructionCalc.cpp  # Def
  underfloor/UFConstructionTrial.cpp  # Def
  underfloor/UFRadTsOptymalizator.cpp  # Def
  underfloor/gui/CatUFRadiatorItemForm.cpp  # KTabIndex
  underfloor/gui/NewCatUFSystemElementItemForm.cpp  # KIndex
  valves/fittings/CatFittGroups.cpp  # KMsgUnknownMember
  valves/fittings/CatFittItems.cpp  # AnyOr
  valves/fittings/JointFittings.cpp  # KNo
  valves/gui/CatDztSeriesItemForm.cpp  # KPictureHintText, KTabs
  valves/gui/CatFittGroupForms.cpp  # KPictureHintText
  valves/gui/CatFittItemForm.cpp  # KSetItemsText, KTabs
  valves/items/DztRows.cpp  # KInvalidCountText, KOrderNumberBytes16, Def
  valves/kinds/CatDzt1PipeKvItem.cpp  # KOldDnRowSize16, Def
  valves/kinds/CatDztDnItemsItem.cpp  # ReadOrderNumber16, WriteOrderNumber16
  valves/kinds/CatDztFMItem.cpp  # KOldDnRowSize16, WriteOrderNumber16, ReadOrderNumber16
  valves/kinds/CatDztOrificeItem.cpp  # KNoThrottleKv, Def
  valves/kinds/CatDztRKvItem.cpp  # KLitresPerMinuteText, Def, KvDrop
  valves/kinds/CatDztRQItem.cpp  # KLitresPerMinuteText, KOldDnRowSize16
  valves/kinds/CatDztTVCyrKvItem.cpp  # Def, KvDrop
  valves/kinds/DpContrCurves.cpp  # Def
  valves/modules/CatFittItemRecords.cpp  # Computed
  valves/modules/CatFittModule.cpp  # helpers
  valves/modules/CatPumpModulesModule.cpp  # helpers
  valves/modules/ValveDrawingServices.cpp  # helpers
  valves/placed/CustomDatDztItem.cpp  # KvDrop
  valves/placed/DatDZTCommon.cpp  # helpers
  valves/placed/DatDztOnPipe.cpp  # AlwaysHasElement
  valves/runs/PipeRunDrawing.cpp  # helpers
)
list(TRANSFORM ZRG_UNITY_EXCLUDED PREPEND ${CMAKE_SOURCE_DIR}/)
# Source properties belong to a folder: set them in every folder that makes targets.
set(folders ${CMAKE_SOURCE_DIR})
foreach(folder IN ITEMS tests bench fuzz tools/catgen)
  get_directory_property(known DIRECTORY ${CMAKE_SOURCE_DIR} SUBDIRECTORIES)
  if(${CMAKE_SOURCE_DIR}/${folder} IN_LIST known)
    list(APPEND folders ${CMAKE_SOURCE_DIR}/${folder})
  endif()
endforeach()
set_source_files_properties(${ZRG_UNITY_EXCLUDED} DIRECTORY ${folders} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
