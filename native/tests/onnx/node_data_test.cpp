// Every operator against the reference node tests shipped by libonnx-testdata:
// the model of one node, its inputs and its expected outputs.

#include <gtest/gtest.h>

#include <filesystem>

#include "reference_cases.hpp"

namespace quillfen::onnx {
namespace {

// Reference cases are directories below this path, one for each name in kCases. Being absolute, it
// does not depend on the directory the tests are started from.
const std::filesystem::path kNodeTests = "/usr/share/libonnx-testdata/data/node";

// The parameter is a bare pointer to a case name. That is enough because the names are string
// literals, which live as long as the program; a name built at run time would need an owner that
// outlives the tests.
class NodeDataTest : public testing::TestWithParam<const char*> {};

// Runs once for each entry of kCases, so a failing operator is reported under its own name and the
// other cases still run. The entry "test_add", for example, resolves to the directory test_add
// below kNodeTests.
TEST_P(NodeDataTest, MatchesReferenceOutputs) {
    // Absent data is a failure and not a skip, so a machine without the package cannot report
    // success for tests that compared nothing. Stopping here also gives the installation hint once
    // per test, before the less helpful complaint about a lacking model.onnx.
    ASSERT_TRUE(std::filesystem::exists(kNodeTests)) << kNodeTests << " is missing; install libonnx-testdata";
    // A fatal assertion inside the helper returns from the helper only, so code added after this
    // call would still run following a failure. A tensor file that cannot be read throws instead,
    // and by default GoogleTest reports that as a failure of this test.
    check_reference_case(kNodeTests / GetParam(), kReferenceTolerance);
}

// The reference cases whose element types the evaluator supports.
const char* const kCases[] = {
    "test_add", "test_add_bcast", "test_sub", "test_sub_bcast", "test_sub_example", "test_mul", "test_mul_bcast",
    "test_mul_example", "test_div", "test_div_bcast", "test_div_example", "test_pow", "test_pow_bcast_array",
    "test_pow_bcast_scalar", "test_pow_example", "test_pow_types_float32_int64",
    "test_where_example", "test_where_long_example", "test_sqrt", "test_sqrt_example", "test_erf", "test_tanh",
    "test_tanh_example", "test_expand_dim_changed", "test_expand_dim_unchanged", "test_shape", "test_shape_clip_end",
    "test_shape_clip_start", "test_shape_end_1", "test_shape_end_negative_1", "test_shape_example",
    "test_shape_start_1", "test_shape_start_1_end_2", "test_shape_start_1_end_negative_1",
    "test_shape_start_negative_1", "test_constant", "test_constantofshape_float_ones",
    "test_unsqueeze_axis_0",
    "test_unsqueeze_axis_1", "test_unsqueeze_axis_2", "test_unsqueeze_axis_3", "test_unsqueeze_negative_axes",
    "test_unsqueeze_three_axes", "test_unsqueeze_two_axes", "test_unsqueeze_unsorted_axes", "test_squeeze",
    "test_squeeze_negative_axes", "test_concat_1d_axis_0", "test_concat_1d_axis_negative_1", "test_concat_2d_axis_0",
    "test_concat_2d_axis_1", "test_concat_2d_axis_negative_1", "test_concat_2d_axis_negative_2",
    "test_concat_3d_axis_0", "test_concat_3d_axis_1", "test_concat_3d_axis_2", "test_concat_3d_axis_negative_1",
    "test_concat_3d_axis_negative_2", "test_concat_3d_axis_negative_3", "test_reshape_allowzero_reordered",
    "test_reshape_extended_dims", "test_reshape_negative_dim", "test_reshape_negative_extended_dims",
    "test_reshape_one_dim", "test_reshape_reduced_dims", "test_reshape_reordered_all_dims",
    "test_reshape_reordered_last_dims", "test_reshape_zero_and_negative_dim", "test_reshape_zero_dim",
    "test_identity", "test_range_float_type_positive_delta", "test_gather_0", "test_gather_1",
    "test_gather_2d_indices", "test_gather_negative_indices", "test_slice", "test_slice_default_axes",
    "test_slice_default_steps", "test_slice_end_out_of_bounds", "test_slice_neg", "test_slice_neg_steps",
    "test_slice_negative_axes", "test_slice_start_out_of_bounds", "test_transpose_default",
    "test_transpose_all_permutations_0", "test_transpose_all_permutations_1", "test_transpose_all_permutations_2",
    "test_transpose_all_permutations_3", "test_transpose_all_permutations_4", "test_transpose_all_permutations_5",
    "test_matmul_2d", "test_matmul_3d", "test_matmul_4d", "test_gemm_all_attributes", "test_gemm_alpha",
    "test_gemm_beta", "test_gemm_default_matrix_bias", "test_gemm_default_no_bias", "test_gemm_default_scalar_bias",
    "test_gemm_default_single_elem_vector_bias", "test_gemm_default_vector_bias", "test_gemm_default_zero_bias",
    "test_gemm_transposeA", "test_gemm_transposeB", "test_reduce_mean_default_axes_keepdims_example",
    "test_reduce_mean_default_axes_keepdims_random", "test_reduce_mean_do_not_keepdims_example",
    "test_reduce_mean_do_not_keepdims_random", "test_reduce_mean_keepdims_example",
    "test_reduce_mean_keepdims_random", "test_reduce_mean_negative_axes_keepdims_example",
    "test_reduce_mean_negative_axes_keepdims_random", "test_softmax_axis_0", "test_softmax_axis_1",
    "test_softmax_axis_2", "test_softmax_default_axis", "test_softmax_example", "test_softmax_large_number",
    "test_softmax_negative_axis", "test_layer_normalization_2d_axis0", "test_layer_normalization_2d_axis1",
    "test_layer_normalization_2d_axis_negative_1", "test_layer_normalization_2d_axis_negative_2",
    "test_layer_normalization_3d_axis0_epsilon", "test_layer_normalization_3d_axis1_epsilon",
    "test_layer_normalization_3d_axis2_epsilon", "test_layer_normalization_3d_axis_negative_1_epsilon",
    "test_layer_normalization_3d_axis_negative_2_epsilon", "test_layer_normalization_3d_axis_negative_3_epsilon",
    "test_layer_normalization_4d_axis0", "test_layer_normalization_4d_axis1", "test_layer_normalization_4d_axis2",
    "test_layer_normalization_4d_axis3", "test_layer_normalization_4d_axis_negative_1",
    "test_layer_normalization_4d_axis_negative_2", "test_layer_normalization_4d_axis_negative_3",
    "test_layer_normalization_4d_axis_negative_4", "test_layer_normalization_default_axis",
};

// Dropping the five characters of "test_" turns "test_gemm_alpha" into the suffix gemm_alpha,
// giving Reference/NodeDataTest.MatchesReferenceOutputs/gemm_alpha as the name to filter by. New
// entries need that prefix, since five characters are cut whatever they are and a shorter name
// makes substr throw. GoogleTest also requires the suffixes to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Reference, NodeDataTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param).substr(5); });

}  // namespace
}  // namespace quillfen::onnx
